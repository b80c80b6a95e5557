/*
 * Connects the two service clients to the application. started() builds them, and the calls below
 * pass sign-ins, redirects and transfers on to them; results return later through the delegate
 * callbacks set here. The transfer and sign-in calls use the clients without a null check, so
 * started() has to run first. Both clients send through the one HTTP client, and their callbacks
 * read preferences, user file and sensors from the context when they are called.
 */
#include "Classes/services/KVWebCenter.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVServiceClient.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/entities/Schedule.h"
#include "Classes/services/KVHKMeasurementSync.h"
#include "Classes/services/KVHKSyncGuard.h"
#include "Classes/services/KVHKWorkouts.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/services/ServicesScreenOpeners.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/HttpClient.h"

// The two fitness services' clients, made at launch with the stored tokens, their sign-in page
// and redirects, and the transfers the screens ask for. Their reports are answered in
// KVWebCenter+Callbacks.cpp.

namespace {

void alertText(const std::string& text) {
    QZAlertManage::alert("", text, nullptr, fnd::Bundle::main().localizedString("OK"), {})->show();
}

}  // namespace

// Only stores its arguments: the clients and syncs stay null until started().
KVWebCenter::KVWebCenter(const KVScreenContext& context, KVOpenerHost& host,
                         ServicesScreenOpeners& openers, std::string pathRes,
                         health::HealthStore* healthStore, KVHKHeartRatePoll::HrBuffers hrBuffers)
    : ctx_(context),
      host_(host),
      openers_(openers),
      pathRes_(std::move(pathRes)),
      healthStore_(healthStore),
      hrBuffers_(std::move(hrBuffers)) {}

// Defined here and not in the header, because the unique_ptr members point to types the header
// only declares; destroying them needs the full types included above.
KVWebCenter::~KVWebCenter() = default;

void KVWebCenter::started() {
    const std::string rkClientId =
        KVServiceSettings::value(KVServiceSettings::Key::RunKeeperClientId);
    const std::string uaClientId =
        KVServiceSettings::value(KVServiceSettings::Key::UnderArmourClientId);
    KVPrefsTexts& prefs = ctx_.data.prefsTexts();
    runKeeper_ = std::make_unique<KVServiceClient>("RunKeeper", "KV2rk" + rkClientId + "://oauth2",
                                                   prefs.rkAccessToken);
    makeRunKeeper(runKeeper_->authRedirectURI());
    underArmour_ = std::make_unique<KVServiceClient>(
        "Under Armour", "KV2ua" + uaClientId + "://oauth2", prefs.uaAccessToken);
    makeUnderArmour(underArmour_->authRedirectURI());
    // Passes a copy; the member keeps its own.
    makeHealthSync(hrBuffers_);
}

// Made on first use, so it can be asked for before started().
net::HttpClient& KVWebCenter::http() {
    if (!http_) http_ = std::make_unique<net::HttpClient>(fnd::mainLoop());
    return *http_;
}

void KVWebCenter::makeRunKeeper(const std::string& authRedirectURI) {
    KVPrefsTexts& prefs = ctx_.data.prefsTexts();
    rkClient_ = std::make_unique<KVRunKeeper>(
        http(), fnd::mainLoop(), KVServiceSettings(KVServiceSettings::Feature::RunKeeper),
        prefs.rkAccessToken, authRedirectURI,
        KVRunKeeper::Presenter{[this](const std::string& url) {
                                   // rkClient_ is still null while its constructor runs, so the
                                   // presenter may be called only after the assignment is done.
                                   openers_.showServiceSignIn(url, rkClient_->authRedirectScheme());
                               },
                               alertText});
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
    // Replaces the whole log, so the two RunKeeper additions below have to come after it.
    rkClient_->log = serviceLog();
    // Loads the schedule on demand; the pointer is borrowed from the routines' state and can be
    // null.
    rkClient_->log.schedule = [this]() -> const Schedule* {
        ctx_.open.routines.schLoadIfNeeded();
        return ctx_.open.routines.state().schedule.get();
    };
    // Read at each call, so a changed exercise map counts without making the client anew.
    rkClient_->log.rkExMap = [this] { return ctx_.data.prefsTexts().rkExMap; };
}

// Each function asks the context when called, so an export sees the user file open at that time,
// or null when none is.
KVServiceLog KVWebCenter::serviceLog() {
    return {.kv = [this] { return ctx_.data.kv(); },
            .deviceUid = [this] { return ctx_.data.prefsRef().deviceUid; },
            .hrLoadFromTime =
                [this](fnd::AbsTime from, fnd::AbsTime to) {
                    return ctx_.sensors.hrLoadFromTime(from, to);
                }};
}

void KVWebCenter::makeUnderArmour(const std::string& authRedirectURI) {
    KVPrefsTexts& prefs = ctx_.data.prefsTexts();
    uaClient_ = std::make_unique<KVUnderArmour>(
        http(), fnd::mainLoop(), KVServiceSettings(KVServiceSettings::Feature::UnderArmour),
        prefs.uaAccessToken, prefs.uaRefreshToken, ctx_.data.prefsRef().uaRefreshTime, authRedirectURI,
        pathRes_,
        KVUnderArmour::Presenter{[this](const std::string& url) {
                                     openers_.showServiceSignIn(url,
                                                                uaClient_->authRedirectScheme());
                                 },
                                 alertText});
    // uaSaved and uaSuccess stay empty: they are fallbacks for uaSavedWorkoutsWithError, which is
    // set. Designated initialisers must keep the order in which the struct declares its members.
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
        .hideActIndMsg = [this] { ctx_.ui.hideActIndMsg(); }};
    // Under Armour's log gets neither the schedule nor an exercise map; its map is applied when an
    // import arrives.
    uaClient_->log = serviceLog();
}

// The pointer tests make this false before started().
bool KVWebCenter::isRedirectScheme(const std::string& scheme) const {
    return !scheme.empty() && ((runKeeper_ && scheme == runKeeper_->authRedirectScheme()) ||
                               (underArmour_ && scheme == underArmour_->authRedirectScheme()));
}

// The scheme must have passed isRedirectScheme: whatever is not RunKeeper's is taken for Under
// Armour's.
void KVWebCenter::openRedirect(const std::string& url, const std::string& scheme) {
    const bool runKeeper = scheme == runKeeper_->authRedirectScheme();
    (runKeeper ? *runKeeper_ : *underArmour_).handleOpenURL(url);
    // The page goes first, so that what the redirect brings (a refusal's alert) is shown over
    // the screen under it and not taken away with the page.
    openers_.closeServiceSignIn();
    if (runKeeper)
        rkClient_->handleOpenURL(url);
    else
        uaClient_->handleOpenURL(url);
    // The tokens may arrive after this refresh; rkConnected or uaConnected then refreshes the row
    // once more.
    refreshServiceRowLater(runKeeper);
}

void KVWebCenter::cancelServiceSignIn(const std::string& redirectScheme) {
    // The casts give both pointers the one type the list needs; a client not yet made stays null
    // and is skipped.
    for (KVOAuthClient* client : {static_cast<KVOAuthClient*>(rkClient_.get()),
                                  static_cast<KVOAuthClient*>(uaClient_.get())})
        if (client && client->authRedirectScheme() == redirectScheme) client->cancelSignIn();
}

// 0 is RunKeeper and 1 Under Armour, the numbers alertViewDidDismiss passes too.
void KVWebCenter::serviceTryToAuthorize(int service) {
    if (service == 0)
        rkClient_->tryToAuthorize();
    else
        uaClient_->tryToAuthorize();
}

// Goes by the stored token, not by the client: an Under Armour token past its refresh time still
// counts here, while KVUnderArmour::connected() is then false.
bool KVWebCenter::serviceConnected(int service) const {
    const auto& texts = ctx_.data.prefsTexts();
    return !(service == kRunKeeper ? texts.rkAccessToken : texts.uaAccessToken).empty();
}

void KVWebCenter::serviceDisconnect(int service) {
    if (service == 0)
        rkClient_->disconnect();
    else
        uaClient_->disconnect();
}

// Returns before anything is read. RunKeeper's report carries its period along; Under Armour's
// does not, so uaGotWorkouts takes it from the client.
void KVWebCenter::serviceGetWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) {
    if (service == 1)
        uaClient_->getWorkoutsForPeriod({from, to});
    else
        rkClient_->getWorkoutsForPeriod({from, to});
}

// For Under Armour `from` is inclusive and `to` exclusive: with 100 and 200, a move at 100 is
// posted and one at 200 is not.
void KVWebCenter::serviceSaveWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) {
    if (service == 1)
        uaClient_->saveWorkoutsForPeriod({from, to});
    else
        rkClient_->saveWorkoutsForPeriod({from, to});
}
