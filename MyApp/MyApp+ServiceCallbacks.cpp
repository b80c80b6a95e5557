#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVServiceAlerts.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "MyApp/MyAppSheetTag.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"

// The application's answers to the two fitness services' clients: after a sign-in the tokens
// and the account's name are stored (the tokens in the protected store, with the preferences
// written at once) and the settings screen shows them; a failure of Under Armour, and a failed
// transfer of either, is shown (with an offer to connect again when the sign-in was refused).

namespace {

// Connect, when offered, reaches the application (`app`) with the service's tag.
void showServiceAlert(const KVServiceAlerts::Texts& texts, QZAlertManageDelegate* app,
                      bool runKeeper) {
    if (!texts.reconnect) {
        QZAlertManage::alert(texts.title, texts.message, nullptr, fnd::localized("Close"), {})
            ->show();
        return;
    }
    auto alert = QZAlertManage::alert(texts.title, texts.message, app, fnd::localized("Close"),
                                      {fnd::localized("Connect")});
    alert->setTag(runKeeper ? kReconnectRunKeeper : kReconnectUnderArmour);
    alert->show();
}

}  // namespace

void MyApp::rkConnected() {
    hideActIndMsg();
    prefs_.rkAccessToken = rkClient_->accessToken();
    prefsSave();
    refreshServiceRowLater(true);
    rkClient_->getUserId();
}

void MyApp::rkConnectionFailed(const KVServiceError&) {
    hideActIndMsg();
}

void MyApp::rkGotUserId() {
    rkClient_->getProfile();
}

void MyApp::rkGotProfile() {
    const auto& name = rkClient_->profile().name;
    prefs_.rkName = name.is_string() ? name.get<std::string>() : std::string();
    prefsSave();
    refreshServiceRowLater(true);
}

void MyApp::uaConnected() {
    hideActIndMsg();
    uaAccessRenewed();
    refreshServiceRowLater(false);
    uaClient_->getProfile();
}

void MyApp::uaAccessRenewed() {
    prefs_.uaAccessToken = uaClient_->accessToken();
    prefs_.uaRefreshToken = uaClient_->refreshToken();
    prefs_.prefs.uaRefreshTime = uaClient_->refreshTime();
    prefsSave();
}

void MyApp::uaConnectionFailed(const KVServiceError& error) {
    hideActIndMsg();
    showServiceAlert(KVServiceAlerts::uaFailed(error), this, false);
}

void MyApp::uaSavedWorkoutsWithError(const std::optional<KVServiceError>& error) {
    hideActIndMsg();
    showServiceAlert(KVServiceAlerts::uaSaved(error), this, false);
}

void MyApp::rkSavedWorkoutsOK(bool success, const std::optional<KVServiceError>& error) {
    hideActIndMsg();
    showServiceAlert(KVServiceAlerts::rkSaved(success, error), this, true);
}

void MyApp::rkImportFailed(const KVServiceError& error) {
    hideActIndMsg();
    showServiceAlert(KVServiceAlerts::rkNotImported(error), this, true);
}

void MyApp::uaGotProfile() {
    prefs_.uaName = uaClient_->profile().name;
    prefsSave();
    refreshServiceRowLater(false);
}

void MyApp::refreshServiceRowLater(bool runKeeper) {
    fnd::mainLoop().performAfter(
        0.1, [this, runKeeper] { refreshServiceRow(runKeeper); }, lifetime_.token());
}
