/*
 * Lets the user choose between their own backups and a friend's, then asks BackupListing for the
 * list and acts on its answer. viewDidLoad() fills the controls and showWho() adapts them to the
 * selected segment. loginAction() shows the activity and starts the listing; listed() ends the
 * activity and either stays, leaves the screen or opens the backup list. logoutAction() turns
 * automatic login off and begins the restore path again through the server opener.
 */
#include "Classes/server/RestoreController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/RestoreListController.h"
#include "Classes/server/ServerPrefs.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr int kRestoreHelpTopic = 4;
constexpr int kRestoreBackButton = 2;

}  // namespace

RestoreController::RestoreController(const KVScreenContext& context)
    : KVScreen("Restore", context), listing_(context), activity_(context.ui) {
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("Download"), kRestoreHelpTopic,
                            kRestoreBackButton, nullptr);
    // The callback captures this, so the destructor releases the request before the members go.
    listing_.onListed = [this](BackupListing::Listed result) { listed(result); };
}

RestoreController::~RestoreController() {
    listing_.releaseRequest();
    // The screen can go while a listing is still running; then listed() has not hidden the
    // activity, and it has to be done here.
    if (activity_.isShown()) activity_.hide();
}

// Only vWhoSelect is optional: a layout may lack it, so it can stay null after loading and needs a
// check before use.
std::vector<ui::Outlet> RestoreController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("sgmWho", sgmWho),
            ui::optionalOutlet("vWhoSelect", vWhoSelect),
            ui::outlet("lblWhoDescr", lblWhoDescr),
            ui::outlet("lblLogin", lblLogin),
            ui::outlet("btnLogin", btnLogin),
            ui::outlet("btnLogout", btnLogout),
            ui::outlet("edtFriendLogin", edtFriendLogin),
            ui::outlet("lblProgress", lblProgress),
            ui::outlet("progressView", progressView)};
}

void RestoreController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    btnLogin->setTitle(fnd::localized("srvListFiles"), ui::StateNormal);
    KVSegmentUtils::segments(sgmWho.get(), fnd::localized("srvMyData"), 0);
    KVSegmentUtils::segments(sgmWho.get(), fnd::localized("srvFriendData"), 1);
    const std::string login =
        ctx_.data.kv() != nullptr ? KVServerLogin(*ctx_.data.kv()).login() : std::string();
    // The logout button carries the stored login as its title, which shows whose backups "my data"
    // means. Without an open user file the title is empty.
    btnLogout->setTitle(login, ui::StateNormal);
    edtFriendLogin->setDelegate(this);
    edtFriendLogin->setAutocorrects(false);
    edtFriendLogin->setAutocapitalizes(false);
    // whoAction() does nothing while this flag is set, so filling the field from the preferences
    // cannot set off a change of the form.
    updatingGUI_ = true;
    edtFriendLogin->setText(ctx_.data.prefsTexts().gstLogin);
    updatingGUI_ = false;

    btnLogin->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { loginAction(); });
    btnLogout->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { logoutAction(); });
    sgmWho->addTarget(this, ui::ValueChanged, [this](ui::Control&) { whoAction(); });
    activity_.setControls({.root = &view(),
                           .progress = progressView,
                           .status = lblProgress,
                           .actions = {btnLogout.get()}});
    // The segment's handler runs only on a change, so the first state has to be shown by hand,
    // after the texts and controls are set up.
    showWho();
}

void RestoreController::viewDidLayoutSubviews() {
    // The colours are applied once, at the first layout. Later layouts only fix the navigation
    // item, and a new scheme comes through schemeDidChange() itself.
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void RestoreController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    const auto& factory = ctx_.ui.controlFactory();
    factory.initBtnPgDef(*btnLogin);
    sgmWho->setTintColor(theme.clrSegmentTint);
    if (vWhoSelect) vWhoSelect->setBackgroundColor(theme.clrSegmentUnder);
    // The caption lies on the screen's background: the scheme's text colour reads on each.
    factory.initTxtLbl(*lblWhoDescr);
    for (auto* label : {lblLogin.get(), lblProgress.get()}) factory.initHdrLbl(*label);
    factory.initBtnEdt(*btnLogout);
}

void RestoreController::viewDidAppear(bool) {
    screenDidAppear();
}

void RestoreController::viewWillDisappear(bool) {
    screenWillDisappear();
}

bool RestoreController::friends() const {
    return sgmWho->selectedSegmentIndex() == 1;
}

// Segment 0 shows the logout button and segment 1 the friend's login field, never both. friends()
// reads the control each time, so the two cannot get out of step with the selection.
void RestoreController::showWho() {
    KVSegmentUtils::segmentUnderline(sgmWho.get(), vWhoSelect.get());
    lblWhoDescr->setText(fnd::localized(friends() ? "srvRestoreFriendDescr" : "srvRestoreMyDescr"));
    lblLogin->setText(fnd::localized(friends() ? "friendLoginName" : "loginName"));
    btnLogout->setHidden(friends());
    edtFriendLogin->setHidden(!friends());
}

void RestoreController::whoAction() {
    if (!updatingGUI_) showWho();
}

bool RestoreController::textFieldShouldReturn(ui::TextField&) {
    edtFriendLogin->resignFirstResponder();
    return true;
}

// The field's text is passed even when the user's own backups are asked for; the first argument
// tells the listing which case it is.
void RestoreController::loginAction() {
    edtFriendLogin->resignFirstResponder();
    activity_.show(fnd::localized("srvDoingLogin"));
    listing_.list(friends(), edtFriendLogin->text());
}

// The activity is hidden first, so it ends on each of the three paths. A failure adds no message
// here and leaves the screen open for another try.
void RestoreController::listed(BackupListing::Listed result) {
    activity_.hide();
    if (result == BackupListing::Listed::Failed) return;
    auto* nav = navigationController();
    if (result == BackupListing::Listed::Empty) {
        QZAlertManage::alert(fnd::localized("srvNoBackupsMsgTtl"),
                             fnd::localized("srvNoBackupsMsgTxt"), nullptr, fnd::localized("OK"),
                             {})
            ->show();
        // With nothing to restore there is no reason to stay, so the screen is popped once the
        // alert has been shown. The return matters: without it an empty list would be opened as
        // well.
        if (nav != nullptr) nav->popViewController(true);
        return;
    }
    auto list = std::make_shared<RestoreListController>(ctx_, listing_.backups(friends()),
                                                        !friends(), listing_.sharing());
    ctx_.nav.addViewController(list);
}

void RestoreController::logoutAction() {
    // Only the automatic login is switched off, and it is saved before the restore path starts
    // again. This function does not touch the login stored in the user file.
    serverPrefs(ctx_.data).srvAutoLogin = false;
    ctx_.data.prefsSave();
    // The pop may release this screen, so the opener is fetched from ctx_ beforehand and the last
    // call reads no member. The pop is not animated, because another screen is asked for straight
    // away.
    auto& server = ctx_.open.server;
    if (auto* nav = navigationController()) nav->popViewController(false);
    server.showRestoreFromServer();
}
