/*
 * Opens the server screens and the log's e-mail screen on behalf of other screens. The backup,
 * restore and account requests pass through signInGate, which opens the target at once or puts the
 * sign-in screen first and notes the intent in state_. signedIn picks that intent up later to
 * finish the request. The methods ending in Now skip the gate.
 */
#include "Classes/server/ServerScreenOpeners.h"

#include <optional>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/server/BackupController.h"
#include "Classes/server/EmailTheLogController.h"
#include "Classes/server/LogSignInController.h"
#include "Classes/server/RestoreController.h"
#include "Classes/server/ServerPrefs.h"
#include "Classes/server/SrvAccountController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/ui/ActionSource.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/Window.h"

// The context and host are kept by reference and the delegate as a plain pointer, so they must
// outlive this object.
ServerScreenOpeners::ServerScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                                         KVMessageDelegate* signInDelegate)
    : ctx_(context), host_(host), signInDelegate_(signInDelegate) {}

void ServerScreenOpeners::signInGate(LoginIntent intent) {
    // Checked before anything else: without a configured server the user gets a message, no screen
    // opens and the stored intent stays as it was.
    const KVServiceSettings server(KVServiceSettings::Feature::VendorServer);
    if (!server.isConfigured()) {
        QZAlertManage::alert(fnd::localized("Error"), server.notConfiguredMessage(), nullptr,
                             fnd::localized("OK"), {})
            ->show();
        return;
    }
    KVModel* kv = ctx_.data.kv();
    const auto login = kv != nullptr ? kv->dbPropRead("srvlogin") : std::nullopt;
    // All three are needed to skip the sign-in: a login property, a non-empty value in it and the
    // automatic sign-in preference. With no model open, login is nullopt and the sign-in screen
    // follows.
    if (login && !login->empty() && ctx_.data.prefsRef().srvAutoLogin) {
        switch (intent) {
            case kBackup:
                showBackupToServerNow();
                break;
            case kRestore:
                showRestoreFromServerNow();
                break;
            case kAccount:
                showSrvAccNow();
                break;
        }
        return;
    }
    auto signIn = std::make_shared<LogSignInController>(ctx_);
    signIn->setMessageDelegate(signInDelegate_);
    ctx_.nav.addViewController(signIn);
    // Stored only on the path through the sign-in screen; a direct opening above leaves the
    // previous value in place.
    state_.loginIntent = intent;
}

void ServerScreenOpeners::showBackupToServerNow() {
    ctx_.nav.addViewController(std::make_shared<BackupController>(ctx_));
}

void ServerScreenOpeners::showRestoreFromServerNow() {
    ctx_.nav.addViewController(std::make_shared<RestoreController>(ctx_));
}

void ServerScreenOpeners::showSrvAccNow() {
    ctx_.nav.addViewController(std::make_shared<SrvAccountController>(ctx_));
}

void ServerScreenOpeners::showBackupToServer() {
    signInGate(kBackup);
}

void ServerScreenOpeners::showRestoreFromServer() {
    signInGate(kRestore);
}

void ServerScreenOpeners::showSrvAcc() {
    signInGate(kAccount);
}

// Saved at once, so the choice does not depend on a later save of the preferences.
void ServerScreenOpeners::setAutoLogin(bool on) {
    serverPrefs(ctx_.data).srvAutoLogin = on;
    ctx_.data.prefsSave();
}

void ServerScreenOpeners::signedIn() {
    switch (state_.loginIntent) {
        case kBackup:
            state_.needMsgSrvAccOK = false;
            showBackupToServerNow();
            break;
        case kRestore:
            state_.needMsgSrvAccOK = false;
            showRestoreFromServer();
            break;
        case kAccount:
            showSrvAcc();
            break;
        // An intent that is none of the three opens nothing.
        default:
            break;
    }
}

void ServerScreenOpeners::switchToBackupToServer() {
    showBackupToServer();
}

void ServerScreenOpeners::showEmailTheLog(ui::ViewController& from, const KVEmailSetup& setup,
                                          KVExportDelegate* exporter, KVMessageDelegate* delegate,
                                          ui::View* anchor) {
    auto screen = std::make_shared<EmailTheLogController>(ctx_, setup, exporter);
    screen->setMessageDelegate(delegate);
    // Without a button of its own, a menu's "E-mail" answer points where that menu did.
    const std::optional<gfx::Rect> source =
        anchor != nullptr ? std::optional(anchor->convertRectTo(anchor->bounds(), nullptr))
                          : ui::ActionSource::rect();
    // Off a pad the screen is presented over the caller, and the source rectangle plays no part.
    if (!ctx_.ui.devPad()) {
        from.presentViewController(screen, true);
    } else if (!source || from.view().window() == nullptr) {
        // A popover needs both a rectangle to point at and a window to measure it in; lacking
        // either, the placement is left to the host.
        host_.presentInPopover(screen);
    } else {
        // The anchor's bounds were converted with a null target, which means window coordinates,
        // so the popover must be given the window and not the caller's view. The upward arrow
        // places it below the source.
        auto& popover = host_.popoverWith(screen);
        ui::View& window = *from.view().window();
        popover.presentPopoverFromRect(*source, window, ui::PopoverView::ArrowUp, true);
        popover.setPopoverContentSize({320, 640});
    }
}
