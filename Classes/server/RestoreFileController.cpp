/*
 * Shows one chosen backup beside the file it would replace, and runs its restore through
 * BackupRestore. viewDidLoad() fills the screen in one of two shapes, for the user's own backup or
 * a friend's. A tap on the button goes through restoreAction(), which may ask for a warning to be
 * accepted or for passwords first; all three ways end in start(). Status and idle callbacks from
 * the restore drive the activity display, and the switch passes its state on through
 * optPropsAction().
 */
#include "Classes/server/RestoreFileController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/server/SrvRestorePswController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Switch.h"

namespace {

constexpr int kRestoreFileBackButton = 2;
// Marks the restore warning, so that alertViewDidDismiss() reacts to that alert and to no other.
constexpr int kRestoreWarningTag = 1;
// The pause after the passwords dialog closed, so that its slide ends first.
constexpr double kAfterPasswords = 0.6;
constexpr double kOptPropsShift = 15;

}  // namespace

RestoreFileController::RestoreFileController(const KVScreenContext& context,
                                             std::shared_ptr<ExtBackup> backup, bool myFiles,
                                             BackupListing::Sharing sharing)
    : KVScreen("RestoreFile", context),
      restore_(context, std::move(backup), myFiles, sharing),
      activity_(context.ui) {
    ctx_.nav.navigationItem(navigationItem(), fnd::localized(myFiles ? "Restore" : "Download"), 0,
                            kRestoreFileBackButton, nullptr);
    // The restore reports text keys, not finished texts, so they are localized here. Each new
    // status calls show() again on the same activity; the idle callback hides it whatever its
    // argument says.
    restore_.onStatus = [this](const std::string& key) { activity_.show(fnd::localized(key)); };
    restore_.onIdle = [this](bool) { activity_.hide(); };
}

RestoreFileController::~RestoreFileController() {
    // The restore callbacks capture this, so the request is released before the members go.
    restore_.releaseRequest();
    if (activity_.isShown()) activity_.hide();
    // The presented dialog is shared and can outlive this screen. Its callback captures this, so
    // it is cleared to keep the dialog from calling a destroyed object.
    if (dialog_) dialog_->onClose = nullptr;
}

std::vector<ui::Outlet> RestoreFileController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("lblWhoDescr", lblWhoDescr),
            ui::outlet("lblFileOldCap", lblFileOldCap),
            ui::outlet("lblFileOld", lblFileOld),
            ui::outlet("imvOldColor", imvOldColor),
            ui::outlet("lblFileNewCap", lblFileNewCap),
            ui::outlet("lblFileNew", lblFileNew),
            ui::outlet("lblDate", lblDate),
            ui::outlet("lblOptDataCheck", lblOptDataCheck),
            ui::outlet("lblOptData", lblOptData),
            ui::outlet("swOptProps", swOptProps),
            ui::outlet("lblOptProps", lblOptProps),
            ui::outlet("lblNewProps", lblNewProps),
            ui::outlet("imvNewColor", imvNewColor),
            ui::outlet("lblNewProps2", lblNewProps2),
            ui::outlet("lblNewProps3", lblNewProps3),
            ui::outlet("btnDownload", btnDownload),
            ui::outlet("lblProgress", lblProgress),
            ui::outlet("progressView", progressView)};
}

// Two separate answers shape the screen. An own backup shows the current file beside the new one,
// and a friend's hides those views; canReplaceProps() alone decides whether the switch and its
// labels are seen. The texts are filled in regardless of the second answer, since hidden labels do
// no harm.
void RestoreFileController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    const bool own = restore_.myFiles();
    lblWhoDescr->setText(fnd::localized(own ? "srvRestoreMyDescr" : "srvRestoreFriendDescr"));
    btnDownload->setTitle(fnd::localized(own ? "Restore" : "Download"), ui::StateNormal);
    const bool props = restore_.canReplaceProps();
    for (ui::View* v :
         std::initializer_list<ui::View*>{lblFileOldCap.get(), lblFileOld.get(), imvOldColor.get(),
                                          lblOptDataCheck.get(), lblOptData.get()})
        v->setHidden(!own);
    for (ui::View* v : std::initializer_list<ui::View*>{swOptProps.get(), lblOptProps.get(),
                                                        lblNewProps.get(), imvNewColor.get(),
                                                        lblNewProps2.get(), lblNewProps3.get()})
        v->setHidden(!props);
    lblFileNew->setText(restore_.fileText());
    lblDate->setText(restore_.dateText());
    if (own) {
        // There may be no current profile; then the label and image keep what the layout gave
        // them. The null arguments are lines this side has no labels for.
        if (const auto current = restore_.currentProfile())
            showProfile(*current, lblFileOld.get(), nullptr, nullptr, imvOldColor.get());
        lblFileOldCap->setText(fnd::localized("srvReplaceFile"));
        lblFileNewCap->setText(fnd::localized("srvWithFile"));
        lblOptData->setText(fnd::localized("srvReplaceData"));
    } else {
        // For a friend's backup there is no old file to compare with, so the caption gives the
        // friend's login from the preferences and the remaining lines are centred.
        lblFileNewCap->setText(ctx_.data.prefsTexts().gstLogin);
        for (auto* label : {lblFileNewCap.get(), lblFileNew.get(), lblDate.get()})
            label->setTextAlignment(gfx::TextAlignment::Center);
    }
    if (const auto backup = restore_.backupProfile()) {
        lblOptProps->setText(fnd::localized("srvReplaceProps"));
        showProfile(*backup, lblNewProps.get(), lblNewProps2.get(), lblNewProps3.get(),
                    imvNewColor.get());
    }
    // Moves the left edge out by 15 points and keeps the right edge where it was. A label at x 100
    // with width 200 becomes x 85 with width 215, and both end at 300.
    gfx::Rect f = lblOptProps->frame();
    f.x -= kOptPropsShift;
    f.width += kOptPropsShift;
    lblOptProps->setFrame(f);
    // The switch starts from the value the restore holds, and its handler is added only
    // afterwards.
    swOptProps->setOn(restore_.replaceProps());

    btnDownload->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { restoreAction(); });
    swOptProps->addTarget(this, ui::ValueChanged, [this](ui::Control&) { optPropsAction(); });
    // The restore and the activity display share this one progress view.
    restore_.setProgress(progressView);
    activity_.setControls({.root = &view(),
                           .progress = progressView,
                           .status = lblProgress,
                           .actions = {btnDownload.get()}});
}

// A null label or image is skipped, so one function serves both the short and the full display. An
// empty third line leaves the label's text as it is, while the first two are written even when
// empty. The colour number picks the picture: 3 gives "SPicFileLbl3.png".
void RestoreFileController::showProfile(const BackupRestore::Profile& profile, ui::Label* line1,
                                        ui::Label* line2, ui::Label* line3, ui::ImageView* image) {
    if (line1 != nullptr) line1->setText(profile.line1);
    if (line2 != nullptr) line2->setText(profile.line2);
    if (line3 != nullptr && !profile.line3.empty()) line3->setText(profile.line3);
    if (image != nullptr)
        image->setImage(KVImages::named("SPicFileLbl" + std::to_string(profile.color) + ".png"));
}

void RestoreFileController::viewDidLayoutSubviews() {
    // The first layout applies the colours once; later layouts only fix the navigation item.
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void RestoreFileController::schemeDidChange() {
    const auto& factory = ctx_.ui.controlFactory();
    for (auto* label :
         {lblWhoDescr.get(), lblFileOldCap.get(), lblFileNewCap.get(), lblFileOld.get(),
          lblDate.get(), lblFileNew.get(), lblOptDataCheck.get(), lblOptData.get(),
          lblOptProps.get(), lblNewProps.get(), lblNewProps2.get(), lblNewProps3.get()})
        factory.initTxtLbl(*label);
    factory.initHdrLbl(*lblProgress);
    factory.initBtnPgDef(*btnDownload);
}

void RestoreFileController::viewDidAppear(bool) {
    ctx_.nav.showFileNum();
}

void RestoreFileController::viewWillDisappear(bool) {
    screenWillDisappear();
}

// The choice is stored in the restore object, not read from the switch at the start. Turning the
// switch off also hides the description of the properties that would have been taken over.
void RestoreFileController::optPropsAction() {
    const bool on = swOptProps->isOn();
    restore_.setReplaceProps(on);
    for (ui::View* v :
         std::initializer_list<ui::View*>{lblNewProps.get(), imvNewColor.get(), lblNewProps2.get()})
        v->setHidden(!on);
}

// BackupRestore decides what must be asked before anything is changed. None starts at once;
// Warning and Passwords only open a question and return, and the work goes on in
// alertViewDidDismiss() or passwordsClosed().
void RestoreFileController::restoreAction() {
    switch (restore_.confirmation()) {
        case BackupRestore::Confirmation::Warning: {
            // This screen is the alert's delegate, so the answer arrives in alertViewDidDismiss().
            // The tag has to be set before the alert is shown.
            warning_ = QZAlertManage::alert("", fnd::localized("srvRestoreWarn"), this,
                                            fnd::localized("Cancel"), {fnd::localized("Continue")});
            warning_->setTag(kRestoreWarningTag);
            warning_->show();
            return;
        }
        case BackupRestore::Confirmation::None:
            start();
            return;
        case BackupRestore::Confirmation::Passwords:
            dialog_ = std::make_shared<SrvRestorePswController>(ctx_, restore_.passwordQuestion());
            // The callback is set before the dialog is presented, so its closing cannot be missed.
            // dialog_ keeps the dialog reachable for the destructor, which clears the callback.
            dialog_->onClose = [this](SrvRestorePswController& dialog) { passwordsClosed(dialog); };
            presentViewController(dialog_, true);
            return;
    }
}

void RestoreFileController::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    // Index 0 is taken as Cancel and ends here; any other index of the tagged alert starts the
    // restore.
    if (alert.tag() == kRestoreWarningTag && buttonIndex != 0) start();
}

void RestoreFileController::passwordsClosed(SrvRestorePswController& dialog) {
    // The dialog is still in its own callback here. Moving the pointer empties dialog_ for the
    // next question, while the local copy keeps the dialog alive until this function returns, so
    // its logic can still be read.
    const auto kept = std::move(dialog_);
    // Any result other than 0 drops the restore: no passwords are taken and nothing is started.
    if (dialog.logic().messageResult != 0) return;
    // The passwords are taken over now and not after the pause, because the dialog may be gone by
    // then.
    restore_.takePasswords(dialog.logic());
    // The call comes 0.6 seconds later, when the screen may already have been closed. The callback
    // captures this, so alive_ is handed over with it.
    fnd::mainLoop().performAfter(
        kAfterPasswords, [this] { start(); }, alive_);
}

void RestoreFileController::start() {
    // A direct tap, an accepted warning and the delayed call after the passwords all arrive here,
    // so a second start is ignored while a restore is running.
    if (restore_.busy()) return;
    restore_.restore();
}
