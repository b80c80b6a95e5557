/*
 * Turns what was typed into one of three server requests and turns the reply into callbacks.
 * login() and forgotLogin() check the input first and return verdicts at once; the outcome of the
 * exchange comes later through signInFinished(), emailFinished() or failed(). Each of these calls
 * onIdle before anything else is reported to the screen. segment_ and forgot_ together select the
 * form, which rows() translates into positions, visible rows and title keys.
 */
#include "Classes/server/LogSignInLogic.h"

#include <nlohmann/json.hpp>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/KVServerRequests.h"
#include "Classes/server/ServerSelection.h"
#include "Platform/foundation/Bundle.h"

namespace {

// Offsets of the rows from the login row, in points.
constexpr double kLabelDrop = 3;
// These are measured from the login hint, which the new-account form shows. The password hint sits
// 56 - 25 = 31 points below the password row, the same distance as kExistingPasswordHint.
constexpr double kNewPassword = 25, kNewPasswordHint = 56, kNewEmail = 81, kNewButtons = 121;
constexpr double kRowGap = 20, kExistingPasswordHint = 31;

}  // namespace

LogSignInLogic::LogSignInLogic(const KVScreenContext& context)
    : ctx_(context), call_(context.web.http()) {}

// Without an open user file this gives three empty texts, so the caller needs no check of its own.
LogSignInLogic::Fields LogSignInLogic::stored() const {
    auto* kv = ctx_.data.kv();
    if (kv == nullptr) return {};
    const KVServerLogin login(*kv);
    return {login.login(), login.password(), login.email()};
}

// Any value other than 1 counts as segment 0, so the rest of the class can test for 1 alone.
void LogSignInLogic::setSegment(int segment) {
    segment_ = segment == 1 ? 1 : 0;
    forgot_ = false;
}

LogSignInLogic::Form LogSignInLogic::form() const {
    if (forgot_) return Form::Forgot;
    return segment_ == 1 ? Form::New : Form::Existing;
}

// With a login field at y 100 and height 30, the existing-account form puts the password at 100 +
// 30 + 20 = 150, its label at 153 and the buttons at 150 + 30 + 20 = 200. With the login hint at y
// 135, the new-account form puts the password at 160, the e-mail at 216 and the buttons at 256.
LogSignInLogic::Rows LogSignInLogic::rows(const Anchor& anchor) const {
    Rows rows;
    if (segment_ == 1) {
        const double y = anchor.loginHintY;
        rows.passwordY = y + kNewPassword;
        rows.passwordHintY = y + kNewPasswordHint;
        rows.emailY = y + kNewEmail;
        rows.buttonsY = y + kNewButtons;
        rows.loginHint = rows.passwordHint = rows.email = true;
        rows.forgot = false;
        rows.descriptionKey = "srvRegister";
        rows.mainTitleKey = "OK";
    } else {
        const double h = anchor.loginFieldHeight;
        rows.passwordY = anchor.loginFieldY + h + kRowGap;
        rows.passwordHintY = rows.passwordY + kExistingPasswordHint;
        // The hidden e-mail row waits where the forgot-login form shows it.
        rows.emailY = rows.passwordY;
        rows.buttonsY = rows.passwordY + h + kRowGap;
        rows.descriptionKey = "srvEnterLogin";
        rows.mainTitleKey = "doLogIn";
    }
    rows.passwordLabelY = rows.passwordY + kLabelDrop;
    rows.emailLabelY = rows.emailY + kLabelDrop;
    // The forgot form changes only which rows are shown. In segment 0 the e-mail row already has
    // the password row's position, so it appears in the gap the password leaves.
    if (forgot_) {
        rows.login = rows.loginHint = rows.password = rows.passwordHint = rows.main = false;
        rows.email = rows.forgot = true;
    }
    rows.forgotTitleKey = forgotTitleSends_ ? "srvEmailLogin" : "srvForgotLogin";
    return rows;
}

LogSignInLogic::Result LogSignInLogic::login(const Fields& fields) {
    Result result;
    result.login = KVServerInput::checkForSpaces(fields.login);
    // The checks stop at the first failure: a bad login leaves the password unchecked, and the
    // e-mail is looked at only when registering with a good password.
    if (*result.login) result.password = KVServerInput::checkForSpaces(fields.password);
    if (segment_ == 1 && result.password == true)
        result.email = KVServerInput::checkEmailFormat(fields.email);
    // The password must be exactly true, so an unset verdict also stops here. The e-mail stops it
    // only when it is false, because signing in leaves that verdict unset.
    if (!*result.login || result.password != true || result.email == false) {
        result.outcome = Outcome::BadInput;
        return result;
    }
    // The reply comes after the fields may have been edited, so signInFinished() stores this copy,
    // which is what the server was sent.
    sent_ = fields;
    const bool registering = segment_ == 1;
    nlohmann::json object = {{"lgn", fields.login}, {"psw", fields.password}};
    if (registering) object["em"] = fields.email;
    send(registering ? "freereg" : "freelogin", object,
         [this, registering](const net::HttpRequest& done) { signInFinished(done, registering); });
    return result;
}

LogSignInLogic::Result LogSignInLogic::forgotLogin(const std::string& email) {
    Result result;
    // The first tap sends nothing and does not look at the e-mail text; it only switches the form.
    if (!forgot_) {
        forgot_ = forgotTitleSends_ = true;
        result.outcome = Outcome::FormShown;
        return result;
    }
    result.email = KVServerInput::checkEmailFormat(email);
    if (!*result.email) {
        result.outcome = Outcome::BadInput;
        return result;
    }
    // The address is captured by value, because the confirmation text needs it when the reply
    // comes.
    send("emaillogin", {{"em", email}},
         [this, email](const net::HttpRequest& done) { emailFinished(done, email); });
    return result;
}

// If the call cannot start, failed() runs before this function returns. The caller then gets
// onIdle and onClose(1) while login() or forgotLogin() is still running, and the returned outcome
// is still Sent.
void LogSignInLogic::send(const char* service, const nlohmann::json& object,
                          std::function<void(const net::HttpRequest&)> finished) {
    // Without a request (no server address) the exchange fails as an unreachable server does.
    if (!call_.start(KVServerRequests::query(service, object), std::move(finished),
                     [this](const net::HttpRequest& request) { failed(&request); }))
        failed();
}

void LogSignInLogic::signInFinished(const net::HttpRequest& request, bool registering) {
    const bool ok = KVServerReply::accept(ctx_.ui, request).has_value();
    if (onIdle) onIdle();
    if (!ok) return;
    // The flag and the stored login are set before close(), so both are in place when the owner
    // hears the result.
    if (registering) serverSelection(ctx_.open.server).needMsgSrvAccOK = true;
    if (auto* kv = ctx_.data.kv())
        KVServerLogin(*kv).store(sent_.login, sent_.password, sent_.email);
    close(0);
}

void LogSignInLogic::emailFinished(const net::HttpRequest& request, const std::string& email) {
    if (onIdle) onIdle();
    const std::string confirmation = formatText(fnd::localized("srvDidEmailLogin"), {email});
    // A refused reply leaves forgot_ set, so the form stays open and the next tap sends again.
    if (!KVServerReply::accept(ctx_.ui, request, confirmation)) return;
    forgot_ = false;
    if (onFormChanged) onFormChanged();
}

void LogSignInLogic::failed(const net::HttpRequest* request) {
    if (onIdle) onIdle();
    KVServerReply::showFailure(ctx_.ui, request);
    close(1);
}

void LogSignInLogic::close(int result) {
    // The owner may let the screen, and this object with it, go while it hears the result.
    const auto closing = onClose;
    if (closing) closing(result);
}
