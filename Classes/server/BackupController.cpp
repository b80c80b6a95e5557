/*
 * Fills the backup screen from preferences and the stored login, starts the upload and reacts to
 * its end. The layout's controls are bound through layoutOutlets and must be there before
 * viewDidLoad uses them. A tap on the backup button goes through backupAction to upload_, which
 * reports back through onIdle to finished. Success leaves for the root screen, while failure stays
 * here. Logging out reopens the backup through the server opener after this screen is popped.
 */
#include "Classes/server/BackupController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/ServerPrefs.h"
#include "Classes/ui/KVControlFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr int kBackupHelpTopic = 3;
constexpr int kBackupBackButton = 2;
constexpr double kConfirmationDelay = 0.2;

}  // namespace

BackupController::BackupController(const KVScreenContext& context)
    : KVScreen("Backup", context), upload_(context), activity_(context.ui) {
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("Backup"), kBackupHelpTopic, kBackupBackButton,
                            nullptr);
    // The handler captures this screen, and the upload that holds it is a member of the same
    // screen.
    upload_.onIdle = [this](bool done) { finished(done); };
}

// The request is released first, because its end would call back into a screen that is going away;
// a progress display still showing is then taken down.
BackupController::~BackupController() {
    upload_.releaseRequest();
    if (activity_.isShown()) activity_.hide();
}

std::vector<ui::Outlet> BackupController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("lblBackup", lblBackup),
            ui::outlet("lblBackupInfo", lblBackupInfo),
            ui::outlet("lblLoggedIn", lblLoggedIn),
            ui::outlet("btnLogOut", btnLogOut),
            ui::outlet("btnBackup", btnBackup),
            ui::outlet("lblEmail", lblEmail),
            ui::outlet("swEmail", swEmail),
            ui::outlet("edtEmail", edtEmail),
            ui::outlet("lblEmailInfo", lblEmailInfo),
            ui::outlet("lblProgress", lblProgress),
            ui::outlet("progressView", progressView)};
}

void BackupController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    btnBackup->setTitle(fnd::localized("Backup"), ui::StateNormal);
    lblBackup->setText(fnd::localized("srvBckupToServer"));
    lblLoggedIn->setText(fnd::localized("loginName"));
    lblEmail->setText(fnd::localized("srvBckupEmail"));
    lblEmailInfo->setText(fnd::localized("srvBckupEmailInfo"));
    edtEmail->setPlaceholder(fnd::localized("EmailAddress"));
    edtEmail->setKeyboardType(ui::KeyboardType::EmailAddress);
    edtEmail->setDelegate(this);
    lblBackupInfo->setText(
        ctx_.data.fileTabName(ctx_.data.prefsRef().fileId, false, false, true, -1));
    // Without an open model there is no stored login to read, and the button gets an empty title.
    const std::string login =
        ctx_.data.kv() != nullptr ? KVServerLogin(*ctx_.data.kv()).login() : std::string();
    btnLogOut->setTitle(login, ui::StateNormal);
    edtEmail->setText(upload_.proposedEmail());
    // Sets the switch and hides or shows the address field and its note to match, before the
    // switch's own handler is attached below.
    setEmailOn(upload_.emailOn());

    btnBackup->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { backupAction(); });
    btnLogOut->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { logoutAction(); });
    swEmail->addTarget(this, ui::ValueChanged, [this](ui::Control&) { emailAction(); });
    upload_.setProgress(progressView);
    // The activity display gets the two buttons as its actions, together with the bar and label it
    // reports in.
    activity_.setControls({.root = &view(),
                           .progress = progressView,
                           .status = lblProgress,
                           .actions = {btnBackup.get(), btnLogOut.get()}});
}

void BackupController::viewDidLayoutSubviews() {
    // Colours and fonts are applied at the first layout only; later scheme changes call
    // schemeDidChange themselves, while the navigation items are fitted at every layout.
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void BackupController::schemeDidChange() {
    const auto& factory = ctx_.ui.controlFactory();
    factory.initTblSecHdrLbl(*lblBackup);
    for (auto* label : {lblBackupInfo.get(), lblLoggedIn.get(), lblEmail.get(), lblProgress.get(),
                        lblEmailInfo.get()})
        factory.initHdrLbl(*label);
    factory.initBtnPgXLDef(*btnBackup);
    factory.initBtnEdt(*btnLogOut);
}

void BackupController::viewDidAppear(bool) {
    screenDidAppear();
}

void BackupController::viewWillDisappear(bool) {
    screenWillDisappear();
}

// The flag is up while the switch is set from code, so that a ValueChanged raised by setOn does
// not run setEmailOn again through emailAction.
void BackupController::setEmailOn(bool on) {
    updatingGUI_ = true;
    swEmail->setOn(on);
    edtEmail->setHidden(!on);
    lblEmailInfo->setHidden(!on);
    updatingGUI_ = false;
}

void BackupController::emailAction() {
    if (!updatingGUI_) setEmailOn(swEmail->isOn());
}

bool BackupController::textFieldShouldReturn(ui::TextField&) {
    edtEmail->resignFirstResponder();
    return true;
}

// The button is disabled before anything starts, so a second tap cannot begin another upload. The
// switch, the address and the shown file name are read at this moment, so later edits do not
// affect the running upload.
void BackupController::backupAction() {
    btnBackup->setEnabled(false);
    activity_.show(fnd::localized("srvDoingLogin"));
    progressView->setProgress(0);
    // When start returns false, the display shown above is taken down here.
    if (!upload_.start({swEmail->isOn(), edtEmail->text(), lblBackupInfo->text()}))
        activity_.hide();
}

// Runs as the upload's onIdle handler. If it was not done, only the progress display goes and the
// user can try again from this screen.
void BackupController::finished(bool done) {
    activity_.hide();
    if (!done) return;
    // The plain confirmation is shown only when showMsgReview returns false, so the two messages
    // do not both appear.
    if (!ctx_.ui.showMsgReview()) {
        auto& ui = ctx_.ui;
        // The delayed closure holds the UI services and not this screen, since the pop below may
        // destroy the screen before the 0.2 seconds are over.
        fnd::mainLoop().performAfter(kConfirmationDelay, [&ui] { ui.showMsgSrvDidBackup(); });
    }
    if (auto* nav = navigationController()) nav->popToRootViewController(true);
}

// Turns automatic login off and saves that before the backup is opened anew, so the new start
// already sees the changed preference.
void BackupController::logoutAction() {
    serverPrefs(ctx_.data).srvAutoLogin = false;
    ctx_.data.prefsSave();
    // Fetched before the pop, because popping can release this screen and ctx_ with it; after the
    // pop only this local reference is used.
    auto& server = ctx_.open.server;
    if (auto* nav = navigationController()) nav->popViewController(false);
    server.showBackupToServer();
}
