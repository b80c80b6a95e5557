/*
 * Connects the RunKeeper and Under Armour clients to the application. Each gets a presenter for
 * its sign-in page and messages, a delegate that passes its reports to the methods of the same
 * names, and a log object through which it reads the open file. These functions capture this, so
 * the application has to outlive both clients. A sign-in given up by the user is matched to its
 * client by the redirect scheme.
 */
#include "Classes/entities/Schedule.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/services/ServicesScreenOpeners.h"
#include "Classes/shell/KVServiceSettings.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"

// The two fitness services' clients, made at launch with the stored tokens, and their sign-in
// page. Their reports are answered in MyApp+ServiceCallbacks.cpp.

namespace {

void alertText(const std::string& text) {
    // The alert has no delegate, so it only informs and nothing follows its OK.
    QZAlertManage::alert("", text, nullptr, fnd::Bundle::main().localizedString("OK"), {})->show();
}

}  // namespace

void MyApp::makeRunKeeper(const std::string& authRedirectURI) {
    // Both clients share one HTTP client, made by whichever of the two methods runs first.
    if (!http_) http_ = std::make_unique<net::HttpClient>(fnd::mainLoop());
    rkClient_ = std::make_unique<KVRunKeeper>(
        *http_, fnd::mainLoop(), KVServiceSettings(KVServiceSettings::Feature::RunKeeper),
        prefs_.rkAccessToken, authRedirectURI,
        KVRunKeeper::Presenter{[this](const std::string& url) {
                                   // rkClient_ is looked up only when the page is requested. It is
                                   // not yet assigned while the constructor runs, so the presenter
                                   // must not be called from there.
                                   servicesOpeners_->showServiceSignIn(
                                       url, rkClient_->authRedirectScheme());
                               },
                               alertText});
    // The whole delegate is replaced, so a callback not named here falls back to its default. The
    // names must keep the order in which the delegate declares them, or the code does not compile.
    rkClient_->delegate = {
        .rkConnected = [this] { rkConnected(); },
        .rkConnectionFailed = [this](const KVServiceError& error) { rkConnectionFailed(error); },
        .rkGotUserId = [this] { rkGotUserId(); },
        .rkGotProfile = [this] { rkGotProfile(); },
        .rkGotWorkouts = [this](const std::vector<std::shared_ptr<ELDay>>& sessions,
                                const KVTimeBounds& period) { rkGotWorkouts(sessions, period); },
        .rkSavedWorkoutsOK =
            [this](bool success, const std::optional<KVServiceError>& error) {
                rkSavedWorkoutsOK(success, error);
            },
        .rkImportFailed = [this](const KVServiceError& error) { rkImportFailed(error); }};
    // This assignment replaces the whole log object, so it has to come before the two functions
    // added below.
    rkClient_->log = serviceLog();
    // The schedule is brought up to date at the moment the client asks for it. The pointer stays
    // owned by state_ and is null if no schedule is loaded; a later reload can make it invalid, so
    // it should not be kept.
    rkClient_->log.schedule = [this]() -> const Schedule* {
        schLoadIfNeeded();
        return state_.schedule.get();
    };
    // Read at each request, so a changed map is seen without making the client again.
    rkClient_->log.rkExMap = [this] { return prefs_.rkExMap; };
}

// The entries are functions rather than values, so a client made once keeps up with later changes:
// after another file is opened, kv gives that file's model, and null while none is open.
KVServiceLog MyApp::serviceLog() {
    return {.kv = [this] { return kv_.get(); },
            .deviceUid = [this] { return prefs_.prefs.deviceUid; },
            .hrLoadFromTime = [this](fnd::AbsTime from,
                                     fnd::AbsTime to) { return hrLoadFromTime(from, to); }};
}

void MyApp::makeUnderArmour(const std::string& authRedirectURI) {
    if (!http_) http_ = std::make_unique<net::HttpClient>(fnd::mainLoop());
    // Besides the access token this client takes the refresh token and its time, because its
    // access can be renewed. uaAccessRenewed stores all three again after a renewal, ready for the
    // next launch.
    uaClient_ = std::make_unique<KVUnderArmour>(
        *http_, fnd::mainLoop(), KVServiceSettings(KVServiceSettings::Feature::UnderArmour),
        prefs_.uaAccessToken, prefs_.uaRefreshToken, prefs_.prefs.uaRefreshTime, authRedirectURI,
        config_.pathRes,
        KVUnderArmour::Presenter{[this](const std::string& url) {
                                     servicesOpeners_->showServiceSignIn(
                                         url, uaClient_->authRedirectScheme());
                                 },
                                 alertText});
    uaClient_->delegate = {
        .uaConnected = [this] { uaConnected(); },
        .uaConnectionFailed = [this](const KVServiceError& error) { uaConnectionFailed(error); },
        .uaGotProfile = [this] { uaGotProfile(); },
        .uaAccessRenewed = [this] { uaAccessRenewed(); },
        .uaGotWorkouts =
            [this](const std::vector<std::shared_ptr<WMove>>& moves,
                   const std::optional<KVServiceError>& error) { uaGotWorkouts(moves, error); },
        .uaSavedWorkoutsWithError =
            [this](const std::optional<KVServiceError>& error) { uaSavedWorkoutsWithError(error); },
        .hideActIndMsg = [this] { hideActIndMsg(); }};
    // Schedule and rkExMap are filled in for RunKeeper only.
    uaClient_->log = serviceLog();
}

// A scheme that belongs to neither client changes nothing.
void MyApp::cancelServiceSignIn(const std::string& redirectScheme) {
    // The casts bring both pointers to their common base, as the list needs a single element type.
    // A client not made yet gives null and is passed over.
    for (KVOAuthClient* client : {static_cast<KVOAuthClient*>(rkClient_.get()),
                                  static_cast<KVOAuthClient*>(uaClient_.get())})
        if (client && client->authRedirectScheme() == redirectScheme) client->cancelSignIn();
}
