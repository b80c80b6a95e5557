/*
 * Runs a modal dialog with two password blocks whose state comes from the logic object given to
 * the constructor. viewDidLoad fills the controls and draws each block once. After that a switch
 * change goes through featureAction to the logic, and showFeature draws the block that comes back.
 * Both bar buttons end in closeWithResult, which hands the final switch and field values to the
 * logic before the dismissal starts and calls onClose from its completion. The scrolling code
 * shares canAnimate_, which is set once the screen has appeared and cleared when it closes or
 * disappears.
 */
#include "Classes/server/SrvRestorePswController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"

namespace {

// How far the phone's dialog scrolls up so that a password field clears the keyboard.
constexpr double kPswKeyboardOffset = 80;
constexpr int kPswTitleHdrType = 7;

}  // namespace

SrvRestorePswController::SrvRestorePswController(const KVScreenContext& context,
                                                 RestorePswLogic question)
    : KVScreen("RestorePsw", context), logic_(std::move(question)) {}

// The layout numbers its blocks from 1 and the array from 0, so "sw1" binds to features_[0] and
// "sw2" to features_[1].
std::vector<ui::Outlet> SrvRestorePswController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::outlet("lblDescr", lblDescr),
            ui::outlet("lblFeature1", features_[0].name),
            ui::outlet("sw1", features_[0].sw),
            ui::outlet("lblSw1", features_[0].swLabel),
            ui::outlet("edtPsw1", features_[0].psw),
            ui::outlet("bbtnPswHide1", features_[0].hide),
            ui::outlet("lblFeature2", features_[1].name),
            ui::outlet("sw2", features_[1].sw),
            ui::outlet("lblSw2", features_[1].swLabel),
            ui::outlet("edtPsw2", features_[1].psw),
            ui::outlet("bbtnPswHide2", features_[1].hide)};
}

void SrvRestorePswController::viewDidLoad() {
    KVScreenUtils::addStatusBarBgndToView(
        view(), scrl.get(), {vTtlBgnd.get(), lblName.get(), btnCancel.get(), btnSave.get()},
        ui::Device::profile().isNotched);
    lblName->setText(fnd::localized("psws"));
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    lblDescr->setText(fnd::localized("srvShareNeedPsws"));
    // Cancel reports 1 and OK reports 0; the logic receives the same number in closeWithResult.
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
    // The handlers capture part by value, so each block's controls keep their own index after the
    // loop has moved on.
    for (int part = 0; part < 2; ++part) {
        auto& f = features_[part];
        f.swLabel->setText(fnd::localized("srvShareKnowPsw"));
        f.psw->setSecureTextEntry(true);
        f.psw->setAutocorrects(false);
        f.psw->setAutocapitalizes(false);
        f.psw->setDelegate(this);
        // The title has to match the secure entry switched on just above; pswHideAction later
        // derives both from the same flag.
        f.hide->setTitle(RestorePswLogic::hideTitle(true), ui::StateNormal);
        f.sw->addTarget(this, ui::ValueChanged,
                        [this, part](ui::Control&) { featureAction(part); });
        f.hide->addTarget(this, ui::TouchUpInside,
                          [this, part](ui::Control&) { pswHideAction(part); });
        showFeature(part, logic_.block(part));
    }
}

// Name, switch and switch label follow block.shown, while the field and its hide button follow
// block.fieldShown, so a visible block can still have its password field hidden.
void SrvRestorePswController::showFeature(int part, const RestorePswLogic::Block& block) {
    auto& f = features_[part];
    // While this is set featureAction returns at once, so a change notice raised by setOn below
    // cannot toggle the logic a second time.
    updatingGUI_ = true;
    f.name->setHidden(!block.shown);
    f.sw->setHidden(!block.shown);
    f.swLabel->setHidden(!block.shown);
    f.psw->setHidden(!block.fieldShown);
    f.hide->setHidden(!block.fieldShown);
    // A hidden block keeps the switch position and text its controls already had; closeWithResult
    // reads them all the same.
    if (block.shown) {
        f.sw->setOn(block.switchOn);
        f.name->setText(fnd::localized(block.nameKey));
        f.psw->setText(block.field);
    }
    updatingGUI_ = false;
}

void SrvRestorePswController::featureAction(int part) {
    if (updatingGUI_) return;
    hideKeyboard();
    // The logic decides the new state, and the block it returns overwrites the switch position and
    // the field text.
    showFeature(part, logic_.toggle(part));
}

// Editing is ended before the secure flag flips and started again afterwards, so the field picks
// up the new mode in a fresh editing session. The field ends up with the focus even if it did not
// have it before.
void SrvRestorePswController::pswHideAction(int part) {
    auto& field = *features_[part].psw;
    field.resignFirstResponder();
    field.setSecureTextEntry(!field.isSecureTextEntry());
    field.becomeFirstResponder();
    features_[part].hide->setTitle(RestorePswLogic::hideTitle(field.isSecureTextEntry()),
                                   ui::StateNormal);
}

void SrvRestorePswController::closeWithResult(int result) {
    // Cleared before hideKeyboard, so the form jumps back to the top instead of scrolling while
    // the dialog is going away.
    canAnimate_ = false;
    hideKeyboard();
    // The logic takes the answers before the dismissal begins, so they are ready in logic() when
    // onClose runs.
    logic_.close(result, features_[0].sw->isOn(), features_[1].sw->isOn(), features_[0].psw->text(),
                 features_[1].psw->text());
    // The completion holds its own copy, so it calls the handler that was set at closing time even
    // if onClose is reassigned meanwhile. An empty handler is skipped.
    auto close = onClose;
    ctx_.ui.dismissPresentedViewController(*this, true, [this, close] {
        if (close) close(*this);
    });
}

// Both fields resign, so callers need not know which one was being edited.
void SrvRestorePswController::hideKeyboard() {
    for (auto& f : features_) f.psw->resignFirstResponder();
    scrl->setContentOffset({0, 0}, canAnimate_);
}

bool SrvRestorePswController::textFieldShouldBeginEditing(ui::TextField&) {
    // Pads do not scroll. Both fields use the same offset, so moving from one to the other finds
    // 80 already set and skips the scroll.
    if (!ctx_.ui.devPad() && scrl->contentOffset().y != kPswKeyboardOffset)
        scrl->setContentOffset({0, kPswKeyboardOffset}, canAnimate_);
    return true;
}

bool SrvRestorePswController::textFieldShouldReturn(ui::TextField&) {
    hideKeyboard();
    return true;
}

// Uses the bound controls without null checks, so it must not run before the layout is loaded;
// here the first layout pass calls it.
void SrvRestorePswController::schemeDidChange() {
    const auto& factory = ctx_.ui.controlFactory();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    vTtlBgnd->setHdrtype(kPswTitleHdrType);
    factory.initBtnBarReg(*btnCancel);
    factory.initBtnBarDone(*btnSave);
    for (auto* label : {lblDescr.get(), features_[0].name.get(), features_[1].name.get()})
        factory.initHdrLbl(*label);
    for (auto& f : features_) {
        factory.initTxtLbl(*f.swLabel);
        factory.initBtnPg(*f.hide);
    }
}

void SrvRestorePswController::viewDidLayoutSubviews() {
    // Colours and control styles are applied on the first layout pass only, whereas the navigation
    // item size is corrected on every pass.
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void SrvRestorePswController::viewWillTransitionToSize(gfx::Size) {
    view().setBackgroundColor(ctx_.ui.clrBgnd());
}

void SrvRestorePswController::viewDidAppear(bool) {
    canAnimate_ = true;
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}

void SrvRestorePswController::viewWillDisappear(bool) {
    canAnimate_ = false;
}
