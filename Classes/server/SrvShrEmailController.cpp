/*
 * Shows the form for a share invitation and keeps its controls in step with SrvShrEmailLogic,
 * which holds the values and does the sending. showData copies the logic's values into the
 * controls and saveControls copies them back. submitAction saves, starts the request and shows the
 * activity display while it runs; the logic answers through onIdle and onClose. Cancelling and a
 * successful send both end in closeWithResult, which tells the owner first and dismisses the
 * screen a moment later. The rest handles the keyboard: the address field gets a bar with Cancel
 * and OK, while the message view grows to fill the space above the keyboard.
 */
#include "Classes/server/SrvShrEmailController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/server/KVServerInput.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"

namespace {

constexpr int kShrEmlTitleHdrType = 7;
constexpr double kShrEmlCloseDelay = 0.1;

}  // namespace

SrvShrEmailController::SrvShrEmailController(const KVScreenContext& context, SrvShrEmailSetup setup)
    : KVMessageController("SrvShrEmail", context),
      logic_(context, std::move(setup)),
      activity_(context.ui) {
    KVLayoutTypes::registerAll();
    // Both callbacks capture this, which is sound because logic_ is a member and cannot outlive
    // the controller.
    logic_.onIdle = [this] { activity_.hide(); };
    logic_.onClose = [this](int result) { closeWithResult(result); };
}

// Members are destroyed only after this body, so the logic, the activity display and the keyboard
// watch can still be used here. The display is hidden only if it is still up, as when the screen
// goes away during a request.
SrvShrEmailController::~SrvShrEmailController() {
    logic_.releaseRequest();
    if (activity_.isShown()) activity_.hide();
    detachFromKeyboard();
}

// The last two outlets are optional: lblPswWk and lblPswMs may stay null, and code that uses them
// has to check.
std::vector<ui::Outlet> SrvShrEmailController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnClear", btnClear),
            ui::outlet("btnCloseKbd", btnCloseKbd),
            ui::outlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::outlet("lblFrom", lblFrom),
            ui::outlet("lblEmail", lblEmail),
            ui::outlet("edtEmail", edtEmail),
            ui::outlet("lblPsw", lblPsw),
            ui::outlet("vPswBgnd", vPswBgnd),
            ui::outlet("imvPswWk", imvPswWk),
            ui::outlet("swPswWk", swPswWk),
            ui::outlet("imvPswMs", imvPswMs),
            ui::outlet("swPswMs", swPswMs),
            ui::outlet("lblMsg", lblMsg),
            ui::outlet("edtMsg", edtMsg),
            ui::outlet("lblActivity", lblActivity),
            ui::outlet("progress", progress),
            ui::optionalOutlet("lblPswWk", lblPswWk),
            ui::optionalOutlet("lblPswMs", lblPswMs)};
}

void SrvShrEmailController::viewDidLoad() {
    // Without a loaded layout the outlets used below cannot be relied on; viewDidLayoutSubviews
    // has the same guard.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(view(), scrl.get(),
                                          {vTtlBgnd.get(), lblName.get(), btnCancel.get(),
                                           btnSave.get(), btnClear.get(), btnCloseKbd.get()},
                                          ui::Device::profile().isNotched);
    lblName->setText(fnd::localized("srvEmlShrTtl"));
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    btnClear->setTitle(fnd::localized("ClearText"), ui::StateNormal);
    btnCloseKbd->setTitle(fnd::localized("CloseKbd"), ui::StateNormal);
    lblEmail->setText(fnd::localized("emlTo"));
    lblFrom->setText(fnd::localized("emlFrom") + " " +
                     KVServiceSettings::value(KVServiceSettings::Key::VendorMailSender));
    lblPsw->setText(fnd::localized("srvEmlShrTellPsw:"));
    lblMsg->setText(fnd::localized("emlMsgOpt"));
    // Clear and Close Keyboard appear only while the message is being edited, in place of the
    // title.
    btnClear->setHidden(true);
    btnCloseKbd->setHidden(true);

    // A password row is shown only if that password exists; the logic decides, and image, switch
    // and optional label follow together.
    const auto rows = logic_.rows();
    imvPswWk->setHidden(!rows.wkShown);
    swPswWk->setHidden(!rows.wkShown);
    imvPswMs->setHidden(!rows.msShown);
    swPswMs->setHidden(!rows.msShown);
    if (lblPswWk) {
        lblPswWk->setText(fnd::localized("srvShareWk"));
        lblPswWk->setHidden(!rows.wkShown);
    }
    if (lblPswMs) {
        lblPswMs->setText(fnd::localized("srvShareMs"));
        lblPswMs->setHidden(!rows.msShown);
    }
    const int scheme = context().ui.theme().scheme();
    imvPswWk->setImage(KVImages::named(KVTheme::themedImName(scheme, "BPicWkHist.png")));
    imvPswMs->setImage(KVImages::named(KVTheme::themedImName(scheme, "BPicMs.png")));
    // When only the measurements row is shown, it moves up into the empty place of the workout
    // row. This changes frames and so belongs before the user sees the form.
    if (rows.msInWkPlace) {
        imvPswMs->setFrame(imvPswWk->frame());
        swPswMs->setFrame(swPswWk->frame());
        if (lblPswMs && lblPswWk) lblPswMs->setFrame(lblPswWk->frame());
    }
    edtMsg->setTextColor(gfx::Color::black());

    edtEmail->setDelegate(this);
    edtEmail->setKeyboardType(ui::KeyboardType::EmailAddress);
    edtEmail->setAutocorrects(false);
    edtEmail->setAutocapitalizes(false);
    edtMsg->setDelegate(this);
    const auto on = [this](const std::shared_ptr<ui::Button>& button, auto action) {
        button->addTarget(this, ui::TouchUpInside, [action](ui::Control&) { action(); });
    };
    on(btnCancel, [this] { cancelAction(); });
    on(btnSave, [this] { submitAction(); });
    on(btnClear, [this] { btnClearAction(); });
    on(btnCloseKbd, [this] { btnReturnAction(); });
    for (auto* sw : {swPswWk.get(), swPswMs.get()})
        sw->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
            // showData sets the switches one after the other. If setting the first one saved the
            // controls, the old position of the second would overwrite the logic's value before
            // showData had read it.
            if (!updatingGUI_) saveControls();
        });

    // The logic attaches this view to the request it builds in send, so it has to be set before
    // the first submit.
    logic_.setProgress(progress);
    activity_.setControls(
        {.root = &view(), .progress = progress, .status = lblActivity, .actions = {btnSave.get()}});
    // Comes last, when the delegates and handlers are in place; updatingGUI_ keeps the switches
    // from saving meanwhile.
    showData();
}

void SrvShrEmailController::showData() {
    updatingGUI_ = true;
    edtEmail->setText(logic_.eml());
    edtMsg->setText(logic_.msg());
    swPswWk->setOn(logic_.tellWkPsw());
    swPswMs->setOn(logic_.tellMsPsw());
    updatingGUI_ = false;
}

// Hands over all four values at once, since keep replaces the whole set.
void SrvShrEmailController::saveControls() {
    logic_.keep(edtEmail->text(), edtMsg->text(), swPswWk->isOn(), swPswMs->isOn());
}

void SrvShrEmailController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // A height of 0 means the form has not been measured yet. The first pass with a real height
    // records the frames before the keyboard can change them, cut to whole units (a y of 64.5 is
    // kept as 64). schemeDidChange follows because it uses the recorded values.
    if (origH_ == 0) {
        origY_ = std::trunc(scrl->frame().y);
        origH_ = std::trunc(scrl->frame().height);
        frmMsgOrig_ = edtMsg->frame();
        schemeDidChange();
    }
    fixNavItemSize();
}

void SrvShrEmailController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    view().setBackgroundColor(ui.clrBgnd());
    vTtlBgnd->setHdrtype(kShrEmlTitleHdrType);
    factory.initBtnBarReg(*btnCancel);
    factory.initBtnBarReg(*btnClear);
    factory.initBtnBarReg(*btnCloseKbd);
    factory.initBtnBarDone(*btnSave);
    for (auto* label : {lblFrom.get(), lblEmail.get(), lblPsw.get(), lblMsg.get()})
        factory.initHdrLbl(*label);
    factory.initTxtLbl(*lblActivity);
    for (auto* label : {lblPswWk.get(), lblPswMs.get()})
        if (label != nullptr) factory.initTxtLbl(*label);
    vPswBgnd->setHdrtype(KVTheme::tblHdrTypeForScheme(ui.theme().scheme()));
    // Puts back the recorded top and height but keeps the current x and width, so a changed width
    // survives. Skipped until the first layout pass has measured the form.
    if (origH_ != 0) {
        auto f = scrl->frame();
        scrl->setFrame({f.x, origY_, f.width, origH_});
    }
}

void SrvShrEmailController::viewDidAppear(bool) {
    canAnimate_ = true;
    // The keyboard is watched only while the screen is visible; viewWillDisappear and the
    // destructor both stop it.
    attachToKeyboard();
    screenDidAppear(false);
}

void SrvShrEmailController::viewWillDisappear(bool) {
    canAnimate_ = false;
    if (picker_) picker_->end();
    detachFromKeyboard();
}

void SrvShrEmailController::viewWillTransitionToSize(gfx::Size) {
    // The size can change before the view is loaded, and there is nothing to colour then.
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

// ---------------------------------------------------------------- sending and closing

void SrvShrEmailController::submitAction() {
    // The logic sends its own copies of the values, so text still being edited must be saved
    // first.
    saveControls();
    // Nothing was sent for a malformed address, so the form stays open for a correction.
    if (logic_.send() == SrvShrEmailLogic::Outcome::BadAddress) {
        KVServerInput::showEmailFormatMessage();
        return;
    }
    // A server that cannot be reached answers at once: only a request still running is busy.
    if (logic_.busy()) activity_.show(fnd::localized("srvDoingEmail"));
}

void SrvShrEmailController::cancelAction() {
    closeWithResult(1);
}

void SrvShrEmailController::closeWithResult(std::int32_t result) {
    // Only the first close counts. A second tap on Cancel, or a successful reply arriving after
    // Cancel, would otherwise notify the owner twice and dismiss twice.
    if (closing_) return;
    closing_ = true;
    hideKeyboard();
    if (picker_) picker_->end();
    // Set before the owner is called, so the owner can read the result from the controller.
    setMessageResult(result);
    if (auto* owner = messageDelegate()) owner->kvMessageDidClose(*this);
    // The owner has heard the result; the screen goes once it has let the tap finish.
    std::shared_ptr<ui::ViewController> self;
    // The delayed block holds this shared pointer, which keeps the controller alive until the
    // dismissal. Without a presenter it stays null and nothing is dismissed.
    if (auto* presenter = presentingViewController())
        self = presenter->presentedViewControllerPtr();
    auto& ui = context().ui;
    fnd::mainLoop().performAfter(
        kShrEmlCloseDelay,
        [&ui, self] {
            if (self) ui.dismissPresentedViewController(*self, true, nullptr);
        },
        lifetimeToken());
}

// ---------------------------------------------------------------- editing

void SrvShrEmailController::btnClearAction() {
    // Empties only the control; the logic keeps the old message until the next saveControls.
    edtMsg->setText("");
}

void SrvShrEmailController::btnReturnAction() {
    saveControls();
    hideKeyboard();
}

bool SrvShrEmailController::textFieldShouldBeginEditing(ui::TextField&) {
    return true;
}

void SrvShrEmailController::textFieldDidBeginEditing(ui::TextField& field) {
    // A non-null value marks the address field as being edited, which stops keyboardDidShow from
    // enlarging the message view.
    pickedField_ = &field;
    // Created on the first edit and reused for later ones.
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kCancel | KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = {5, 215, 70, 37};
    bar.frmOK = {250, 215, 65, 37};
    bar.frmNow = bar.frmType = {-170, 215, 5, 37};
    // No field given: Cancel puts back what the screen kept, not what the field had.
    picker_->beginTyping(nullptr, std::move(actions), std::move(bar));
}

bool SrvShrEmailController::textFieldShouldReturn(ui::TextField&) {
    // Return on the keyboard counts as OK in the bar: the text is saved and editing ends.
    btnPickerOKAction();
    return true;
}

void SrvShrEmailController::btnPickerCancelAction() {
    if (picker_) picker_->end();
    hideKeyboard();
    showData();
}

void SrvShrEmailController::btnPickerOKAction() {
    if (picker_) picker_->end();
    // Saved before the keyboard goes, while the controls still hold what was typed.
    saveControls();
    hideKeyboard();
}

// Brings the form back to its resting state whichever control was being edited, and can be called
// when nothing is.
void SrvShrEmailController::hideKeyboard() {
    // The bar belongs to the address field's editing, which ends here.
    if (picker_) picker_->end();
    if (edtEmail) edtEmail->resignFirstResponder();
    if (edtMsg) edtMsg->resignFirstResponder();
    pickedField_ = nullptr;
    setBtnCloseKbdVisible(false);
    // The width is 0 until the first layout pass; restoring the frame before that would collapse
    // the message view.
    if (edtMsg && frmMsgOrig_.width > 0) edtMsg->setFrame(frmMsgOrig_);
}

// The two keyboard buttons and the title take turns in the bar. One check of btnClear stands for
// all three controls.
void SrvShrEmailController::setBtnCloseKbdVisible(bool visible) {
    if (!btnClear) return;
    btnClear->setHidden(!visible);
    btnCloseKbd->setHidden(!visible);
    lblName->setHidden(visible);
}

// Showing is handled after the keyboard is up and hiding before it leaves, so the message view
// grows late and shrinks early.
void SrvShrEmailController::attachToKeyboard() {
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Will, [this] { keyboardWillHide(); });
}

void SrvShrEmailController::detachFromKeyboard() {
    keyboard_.stop();
}

void SrvShrEmailController::keyboardDidShow(double height) {
    // Only message editing enlarges the view; for the address field the form stays as it is.
    if (pickedField_ != nullptr || !edtMsg->isEditing()) return;
    // The message takes the whole width above the keyboard, over the rest of the form.
    const double h = std::trunc(view().bounds().height - height - scrl->frame().y);
    // Placed at the scroll offset so that it starts at the top of the visible part of the form.
    // With a view 640 high, a keyboard of 216 and the scroll view at 64, the height is 360. With
    // 300, 260 and 64 the sum is -24 and the height becomes 0.
    edtMsg->setFrame({0, scrl->contentOffset().y, view().bounds().width, std::max(0.0, h)});
    setBtnCloseKbdVisible(true);
}

// Also covers a keyboard closed by the system and not by the form's own buttons, so it repeats the
// resetting steps of hideKeyboard without resigning focus.
void SrvShrEmailController::keyboardWillHide() {
    if (picker_) picker_->end();
    pickedField_ = nullptr;
    if (frmMsgOrig_.width > 0) edtMsg->setFrame(frmMsgOrig_);
    setBtnCloseKbdVisible(false);
}
