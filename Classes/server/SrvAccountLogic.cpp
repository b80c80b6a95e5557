/*
 * Keeps the account state, exchanges it with the server and derives from it what the screen may
 * show. Reading and saving both go through send(), and the reply handlers update the state before
 * they call onLoaded or onSaved, so the screen can read the new state at once. onIdle ends each
 * exchange, whatever its result. Requests sign in with the login stored in the user file, which is
 * replaced only after the server has accepted a change.
 */
#include "Classes/server/SrvAccountLogic.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/KVServerRequests.h"
#include "Classes/server/ServerPrefs.h"
#include "Classes/server/ServerSelection.h"

namespace {

// Only 1 counts as on; any other result of reading the member is off.
bool srvAccFlag(const nlohmann::json& reply, const char* member) {
    return KVServerReply::integer(reply, member) == 1;
}

// A text member; anything else (missing, a number, null) is held as empty.
std::string srvAccText(const nlohmann::json& reply, const char* member) {
    const auto found = reply.find(member);
    return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The switches are sent as text, not as JSON numbers or booleans.
const char* srvAccSwitch(bool on) {
    return on ? "1" : "0";
}

}  // namespace

const std::vector<std::string>& SrvAccountLogic::headerViews() {
    static const std::vector<std::string> kViews = {
        "vDark1",  "vLight1",    "lblLogin",     "edtLogin", "lblLoginFormat", "lblPsw",
        "edtPsw",  "btnPswHide", "lblPswFormat", "lblEmail", "edtEmail",       "vDark2",
        "vLight2", "lblShare",   "btnShareInfo", "swShare",  "lblShareOn",     "lblShareInfo"};
    return kViews;
}

const std::vector<std::string>& SrvAccountLogic::sharingViews() {
    static const std::vector<std::string> kViews = {
        "btnEmail",      "sgmShare",         "lblShareDetail",    "lblShareDetailPsw",
        "swShareDetail", "lblShareDetailOn", "edtShareDetailPsw", "btnShareDetailPswHide"};
    return kViews;
}

// Works from the general to the particular: both groups get a value for each of their views, then
// the later steps only hide more. Nothing is shown again after being hidden, so the group loops
// must come first. For example, when not editing, with the details and sharing on, segment 1
// shared and no password, the segments, the part's label and state text and the invitation button
// stay visible, while both switches and the password views are hidden.
SrvAccountLogic::Visibility SrvAccountLogic::visibility(const ViewState& state, bool newAccount) {
    Visibility v;
    auto& hidden = v.hidden;
    const auto hide = [&hidden](std::initializer_list<const char*> names) {
        for (const char* name : names) hidden[name] = true;
    };
    v.fieldsEditable = state.editing;
    for (const auto& name : headerViews()) hidden[name] = state.detailsHidden;
    const bool sharingHidden = state.detailsHidden || !state.shareOn;
    for (const auto& name : sharingViews()) hidden[name] = sharingHidden;
    if (sharingHidden || !state.detailOn)
        hide({"lblShareDetailPsw", "edtShareDetailPsw", "btnShareDetailPswHide"});
    v.emailEnabled = state.shareOn;
    // Only segments 1 and 2 have a switch and a password to edit. While editing segment 0, the
    // part's switch stays hidden and its state text remains.
    const bool partEdited = state.editing && (state.segment == 1 || state.segment == 2);
    if (!partEdited) {
        hide({"swShareDetail"});
        // Outside editing an empty password is not worth a row, but while editing it must stay
        // visible so that one can be typed.
        if (state.segment == 0 || (!state.editing && state.sharePswEmpty))
            hide({"lblShareDetailPsw", "edtShareDetailPsw", "btnShareDetailPswHide"});
        if (!state.editing) hide({"swShare", "lblLoginFormat", "lblPswFormat", "swShareDetail"});
    }
    // A switch replaces its state text while editing. The invitation is withheld as well, since
    // the sharing on the form may not be saved yet.
    if (state.editing) {
        hide({"lblShareOn", "btnEmail"});
        if (partEdited) hide({"lblShareDetailOn"});
    }
    v.anchorIsSwitch = state.editing;
    v.newAccountShown = newAccount && state.detailsHidden;
    return v;
}

// The order must match the segment numbers used by detail() and setDetailOn().
std::vector<std::string> SrvAccountLogic::segmentPictures(const Sharing& sharing) {
    return {"SPicBMapOn.png", sharing.wkOn ? "SPicHistOn.png" : "SPicHist.png",
            sharing.msOn ? "SPicMsrOn.png" : "SPicMsr.png"};
}

SrvAccountLogic::SrvAccountLogic(const KVScreenContext& context)
    : ctx_(context), call_(context.web.http()) {}

SrvAccountLogic::Fields SrvAccountLogic::stored() const {
    auto* kv = ctx_.data.kv();
    // Without an open user file the fields are empty, and load() would send them so.
    if (kv == nullptr) return {};
    const KVServerLogin login(*kv);
    return {login.login(), login.password(), login.email()};
}

SrvAccountLogic::Detail SrvAccountLogic::detail() const {
    switch (segment_) {
        // A password received for a part that is not shared is kept in sharing_ but not shown;
        // saveObject() leaves it out in the same way.
        case 1:
            return {sharing_.wkOn, sharing_.wkOn ? sharing_.wkPsw : std::string(), "srvShareWk"};
        case 2:
            return {sharing_.msOn, sharing_.msOn ? sharing_.msPsw : std::string(), "srvShareMs"};
        default:
            return {true, {}, "srvShareEx"};
    }
}

void SrvAccountLogic::setDetailOn(bool on) {
    bool* shared = segment_ == 1 ? &sharing_.wkOn : segment_ == 2 ? &sharing_.msOn : nullptr;
    std::string* password = segment_ == 1   ? &sharing_.wkPsw
                            : segment_ == 2 ? &sharing_.msPsw
                                            : nullptr;
    // Both pointers are null for segment 0, so checking one of them covers both.
    if (shared == nullptr) return;
    *shared = on;
    if (!on) password->clear();
}

// Text typed while segment 0 is selected belongs to no part and is dropped.
void SrvAccountLogic::setDetailPassword(const std::string& text) {
    if (segment_ == 1) sharing_.wkPsw = text;
    if (segment_ == 2) sharing_.msPsw = text;
}

SrvAccountLogic::Visibility SrvAccountLogic::enableControls(bool sharePswEmpty) {
    // The confirmation is taken once; it stays on this screen until the details show.
    auto& state = serverSelection(ctx_.open.server);
    newAccount_ = newAccount_ || state.needMsgSrvAccOK;
    state.needMsgSrvAccOK = false;
    // The values are given by position, so their order must follow the members of ViewState.
    return visibility({detailsHidden_, editing_, sharing_.on, detail().on, segment_, sharePswEmpty},
                      newAccount_);
}

void SrvAccountLogic::load() {
    const Fields login = stored();
    send("freeac", {{"lgn", login.login}, {"psw", login.password}},
         [this](const net::HttpRequest& done) { loaded(done); });
}

void SrvAccountLogic::loaded(const net::HttpRequest& request) {
    const auto reply = KVServerReply::accept(ctx_.ui, request);
    // Called before the reply is judged, so that the screen becomes idle even when the reply is
    // refused. A refused reply leaves the state as it was.
    if (onIdle) onIdle();
    if (!reply) return;
    sharing_.on = srvAccFlag(*reply, "s");
    sharing_.wkOn = srvAccFlag(*reply, "sw");
    sharing_.msOn = srvAccFlag(*reply, "sm");
    sharing_.wkPsw = srvAccText(*reply, "swp");
    sharing_.msPsw = srvAccText(*reply, "smp");
    email_ = srvAccText(*reply, "em");
    // Must be set before onLoaded, because the screen derives the visibility from it there.
    detailsHidden_ = false;
    if (onLoaded) onLoaded();
}

// Carries both the old and the new login: renaming "ann" to "anna" sends "ann" as lgn and "anna"
// as nlgn. The old pair comes from the user file, so it has to stay unchanged there until the
// reply.
nlohmann::json SrvAccountLogic::saveObject(const Fields& fields) const {
    const Fields login = stored();
    return {{"lgn", login.login},
            {"psw", login.password},
            {"nlgn", fields.login},
            {"npsw", fields.password},
            {"em", fields.email},
            {"s", srvAccSwitch(sharing_.on)},
            {"sw", srvAccSwitch(sharing_.wkOn)},
            {"sm", srvAccSwitch(sharing_.msOn)},
            {"swp", sharing_.wkOn ? sharing_.wkPsw : std::string()},
            {"smp", sharing_.msOn ? sharing_.msPsw : std::string()}};
}

SrvAccountLogic::SaveResult SrvAccountLogic::save(const Fields& fields) {
    SaveResult result;
    // All three checks run before any result is used, so that the screen can mark each field in
    // one go.
    result.login = KVServerInput::checkForSpaces(fields.login);
    result.password = KVServerInput::checkForSpaces(fields.password);
    result.email = KVServerInput::checkEmailFormat(fields.email);
    if (!*result.login || !*result.password || !*result.email) return result;
    // Set before the request is started and left set if it cannot start, since failed() has then
    // already told the user.
    result.sent = true;
    // The fields are copied into the handler, because the caller's object is gone by the time the
    // reply arrives.
    send("freeacset", saveObject(fields),
         [this, fields](const net::HttpRequest& done) { saved(done, fields); });
    return result;
}

void SrvAccountLogic::saved(const net::HttpRequest& request, const Fields& fields) {
    const bool ok = KVServerReply::accept(ctx_.ui, request).has_value();
    if (onIdle) onIdle();
    // After a refused change editing stays on and the stored login is untouched, so the next
    // attempt still signs in with the old one.
    if (!ok) return;
    editing_ = false;
    email_ = fields.email;
    if (auto* kv = ctx_.data.kv())
        KVServerLogin(*kv).store(fields.login, fields.password, fields.email);
    if (onSaved) onSaved(fields);
}

void SrvAccountLogic::send(const char* service, const nlohmann::json& object,
                           std::function<void(const net::HttpRequest&)> finished) {
    // Without a request (no server address) the exchange fails as an unreachable server does.
    if (!call_.start(KVServerRequests::query(service, object), std::move(finished),
                     [this](const net::HttpRequest& request) { failed(&request); }))
        failed();
}

void SrvAccountLogic::failed(const net::HttpRequest* request) {
    // The activity display is taken down before the failure is shown.
    if (onIdle) onIdle();
    KVServerReply::showFailure(ctx_.ui, request);
}

SrvShrEmailSetup SrvAccountLogic::invitation() const {
    return {sharing_.wkOn, sharing_.msOn, sharing_.wkPsw, sharing_.msPsw, tellWkPsw_, tellMsPsw_};
}

void SrvAccountLogic::invitationClosed(int result, bool tellWkPsw, bool tellMsPsw) {
    // Only a dialog closed with 0 passes its choices on; otherwise the next invitation opens with
    // the earlier ones.
    if (result != 0) return;
    tellWkPsw_ = tellWkPsw;
    tellMsPsw_ = tellMsPsw;
}

void SrvAccountLogic::logOut() {
    serverPrefs(ctx_.data).srvAutoLogin = false;
    ctx_.data.prefsSave();
}
