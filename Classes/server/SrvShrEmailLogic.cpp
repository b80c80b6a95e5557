/*
 * Holds the values of the invitation form, composes the mail from them and has the server send it.
 * The controller passes its values in through keep and then calls send, which checks the address,
 * builds the request and starts it. The answer arrives in finished or failed, and both report
 * through onIdle that the wait is over. Only an accepted reply stores the address and message for
 * next time and closes the form.
 */
#include "Classes/server/SrvShrEmailLogic.h"

#include <nlohmann/json.hpp>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/KVServerPayload.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/KVServerRequests.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr const char* kShrEmlService = "emlinviteshare";
constexpr const char* kShrMsgFile = "shrmsg";

std::string shrEmlSeparator() {
    // A line of 40 dashes between two newlines; compose puts one before and one after the personal
    // message.
    return "\n" + std::string(40, '-') + "\n";
}

std::string shrEmlFormat(const char* key, const std::string& argument) {
    return formatText(fnd::localized(key), {argument});
}

}  // namespace

SrvShrEmailLogic::SrvShrEmailLogic(const KVScreenContext& context, SrvShrEmailSetup setup)
    : ctx_(context), setup_(std::move(setup)), call_(context.web.http()) {
    // The form opens with the address and message of the last accepted invitation; a missing
    // message file gives an empty message.
    eml_ = ctx_.data.prefsTexts().srvShrEml;
    msg_ = AppShared::strFromUsrTxtFile(kShrMsgFile).value_or("");
}

// Changes memory only. Nothing is checked until send and nothing is stored until the server
// accepts.
void SrvShrEmailLogic::keep(std::string eml, std::string msg, bool tellWkPsw, bool tellMsPsw) {
    eml_ = std::move(eml);
    msg_ = std::move(msg);
    setup_.tellWkPsw = tellWkPsw;
    setup_.tellMsPsw = tellMsPsw;
}

SrvShrEmailLogic::Rows SrvShrEmailLogic::rows() const {
    Rows rows;
    rows.wkShown = !setup_.wkPsw.empty();
    rows.msShown = !setup_.msPsw.empty();
    // With no workout password and a measurements password, wkShown is false, msShown is true and
    // this becomes true. With both or neither it is false.
    rows.msInWkPlace = rows.msShown && !rows.wkShown;
    return rows;
}

SrvShrEmailLogic::Mail SrvShrEmailLogic::compose(const std::string& login) const {
    Mail mail;
    mail.subject = shrEmlFormat("srvEmlShrSubj", login);
    std::string& body = mail.body;
    body = shrEmlFormat("srvEmlShrMsgHi", login);
    body += shrEmlFormat("srvEmlShrMsgInstr", login);
    // A password enters the mail only if its share is on, it is not empty and the user chose to
    // tell it; the next condition does the same for the measurements.
    if (setup_.wkOn && !setup_.wkPsw.empty() && setup_.tellWkPsw)
        body += shrEmlFormat("srvEmlShrMsgWk", setup_.wkPsw);
    if (setup_.msOn && !setup_.msPsw.empty() && setup_.tellMsPsw)
        body += shrEmlFormat("srvEmlShrMsgMs", setup_.msPsw);
    // Without a personal message the separators and the introduction are left out too.
    if (!msg_.empty()) {
        body += shrEmlSeparator();
        body += shrEmlFormat("srvEmlShrMsgUsr", login);
        body += msg_;
        body += "\n";
        body += shrEmlSeparator();
        body += "\n";
    }
    body += fnd::localized("srvEmlShrMsgBye");
    return mail;
}

std::string SrvShrEmailLogic::payload(const std::string& eml, int deviceUid, const Mail& mail) {
    return KVServerPayload::joined({eml, std::to_string(deviceUid), mail.subject, mail.body});
}

SrvShrEmailLogic::Outcome SrvShrEmailLogic::send() {
    if (!KVServerInput::checkEmailFormat(eml_)) return Outcome::BadAddress;
    std::string login, password;
    // Without a model, login and password stay empty and the request is still built.
    if (KVModel* kv = ctx_.data.kv()) {
        const KVServerLogin stored(*kv);
        login = stored.login();
        password = stored.password();
    }
    const std::string clear = payload(eml_, ctx_.data.prefsRef().deviceUid, compose(login));
    const nlohmann::json object = {
        {"lgn", login}, {"psw", password}, {"data", KVServerPayload::scrambled(clear)}};
    auto request = KVServerRequests::form(kShrEmlService, object);
    // Has to happen before start, which takes the request over.
    if (request && progress_) KVServerRequests::showProgress(*request, progress_, true);
    // Without a request (no server address) the exchange fails as an unreachable server does.
    if (!call_.start(
            std::move(request), [this](const net::HttpRequest& done) { finished(done); },
            [this](const net::HttpRequest& request) { failed(&request); }))
        failed();
    // Means that the address was good and sending was tried, not that the mail went out. If start
    // refused, failed has already run, which is why the caller checks busy before showing
    // activity.
    return Outcome::Sent;
}

void SrvShrEmailLogic::finished(const net::HttpRequest& request) {
    // Called before the reply is judged, so the wait ends for a rejected reply as well.
    if (onIdle) onIdle();
    // After a rejected reply nothing is stored and the form stays open.
    if (!KVServerReply::accept(ctx_.ui, request)) return;
    ctx_.data.prefsTexts().srvShrEml = eml_;
    ctx_.data.prefsSave();
    AppShared::strToUsrTxtFile(msg_, kShrMsgFile);
    // The local copy stays valid while it runs, even if the handler replaces onClose.
    const auto closing = onClose;
    if (closing) closing(0);
}

// request is null when the exchange never started. The form is not closed, so the user can send
// again with the kept values.
void SrvShrEmailLogic::failed(const net::HttpRequest* request) {
    KVServerReply::showFailure(ctx_.ui, request);
    if (onIdle) onIdle();
}
