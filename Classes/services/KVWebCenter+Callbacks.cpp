#include "Classes/context/KVAppData.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVServiceRowsScreen.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVServiceAlerts.h"
#include "Classes/services/ServicesPrefs.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/services/KVWebCenter.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/NavigationController.h"

// The answers to the two fitness services' clients: after a sign-in the tokens and the account's
// name are stored (the tokens in the protected store, with the preferences written at once) and
// the settings screen shows them; a failure of Under Armour, and a failed transfer of either, is
// shown (with an offer to connect again when the sign-in was refused).

namespace {

// The tags of the failure alerts that offer to connect again.
constexpr int kReconnectRunKeeper = 9;
constexpr int kReconnectUnderArmour = 10;

// Connect, when offered, reaches `delegate` with the service's tag.
void showServiceAlert(const KVServiceAlerts::Texts& texts, QZAlertManageDelegate* delegate,
                      bool runKeeper) {
    if (!texts.reconnect) {
        QZAlertManage::alert(texts.title, texts.message, nullptr, fnd::localized("Close"), {})
            ->show();
        return;
    }
    auto alert = QZAlertManage::alert(texts.title, texts.message, delegate, fnd::localized("Close"),
                                      {fnd::localized("Connect")});
    alert->setTag(runKeeper ? kReconnectRunKeeper : kReconnectUnderArmour);
    alert->show();
}

}  // namespace

void KVWebCenter::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    if (alert.tag() != kReconnectRunKeeper && alert.tag() != kReconnectUnderArmour) return;
    if (buttonIndex != 0) serviceTryToAuthorize(alert.tag() == kReconnectRunKeeper ? 0 : 1);
}

void KVWebCenter::rkConnected() {
    ctx_.ui.hideActIndMsg();
    ctx_.data.prefsTexts().rkAccessToken = rkClient_->accessToken();
    ctx_.data.prefsSave();
    refreshServiceRowLater(true);
    rkClient_->getUserId();
}

void KVWebCenter::rkConnectionFailed(const KVServiceError&) {
    ctx_.ui.hideActIndMsg();
}

void KVWebCenter::rkGotUserId() {
    rkClient_->getProfile();
}

void KVWebCenter::rkGotProfile() {
    const auto& name = rkClient_->profile().name;
    ctx_.data.prefsTexts().rkName = name.is_string() ? name.get<std::string>() : std::string();
    ctx_.data.prefsSave();
    refreshServiceRowLater(true);
}

void KVWebCenter::uaConnected() {
    ctx_.ui.hideActIndMsg();
    uaAccessRenewed();
    refreshServiceRowLater(false);
    uaClient_->getProfile();
}

void KVWebCenter::uaAccessRenewed() {
    KVPrefsTexts& texts = ctx_.data.prefsTexts();
    texts.uaAccessToken = uaClient_->accessToken();
    texts.uaRefreshToken = uaClient_->refreshToken();
    servicesPrefs(ctx_.data).uaRefreshTime = uaClient_->refreshTime();
    ctx_.data.prefsSave();
}

void KVWebCenter::uaConnectionFailed(const KVServiceError& error) {
    ctx_.ui.hideActIndMsg();
    showServiceAlert(KVServiceAlerts::uaFailed(error), this, false);
}

void KVWebCenter::uaSavedWorkoutsWithError(const std::optional<KVServiceError>& error) {
    ctx_.ui.hideActIndMsg();
    showServiceAlert(KVServiceAlerts::uaSaved(error), this, false);
}

void KVWebCenter::rkSavedWorkoutsOK(bool success, const std::optional<KVServiceError>& error) {
    ctx_.ui.hideActIndMsg();
    showServiceAlert(KVServiceAlerts::rkSaved(success, error), this, true);
}

void KVWebCenter::rkImportFailed(const KVServiceError& error) {
    ctx_.ui.hideActIndMsg();
    showServiceAlert(KVServiceAlerts::rkNotImported(error), this, true);
}

void KVWebCenter::uaGotProfile() {
    ctx_.data.prefsTexts().uaName = uaClient_->profile().name;
    ctx_.data.prefsSave();
    refreshServiceRowLater(false);
}

void KVWebCenter::refreshServiceRowLater(bool runKeeper) {
    fnd::mainLoop().performAfter(
        0.1, [this, runKeeper] { refreshServiceRow(runKeeper); }, lifetime_.token());
}

void KVWebCenter::refreshServiceRow(bool runKeeper) {
    auto* stack = host_.mainStack();
    auto* rows = dynamic_cast<KVServiceRowsScreen*>(stack ? stack->topViewController() : nullptr);
    if (rows != nullptr) rows->refreshServiceRow(runKeeper);
}
