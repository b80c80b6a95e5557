/*
 * Edits the date and note of one picture in a presented screen. Picked dates go to logic_ at once,
 * while the note stays in edtNote until closeWithResult(0) passes its text to logic_.save; result
 * 1 closes without saving. Picker and keyboard take turns: starting on the date hides the
 * keyboard, and a keyboard coming up ends the picker. updatingGUI_ marks changes made by the code
 * itself, which the picker's change action then ignores.
 */
#include "Classes/measure/MsrPicEditController.h"

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"

namespace {

constexpr int kPicEditTitleStyle = 7;
const gfx::Color kPicEditDatePicking = gfx::Color::rgb255(0, 0, 255);

}  // namespace

MsrPicEditController::MsrPicEditController(const KVScreenContext& context,
                                           std::shared_ptr<MsrPic> pic, Closed closed)
    : KVScreen("MsrPicEdit", context),
      logic_(context, std::move(pic)),
      closed_(std::move(closed)) {}

MsrPicEditController::~MsrPicEditController() {
    endPickers();
}

std::vector<ui::Outlet> MsrPicEditController::layoutOutlets() {
    return {ui::outlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnClear", btnClear),
            ui::outlet("btnCloseKbd", btnCloseKbd),
            ui::outlet("btnSave", btnSave),
            ui::outlet("lblName", lblName),
            ui::outlet("scrl", scrl),
            ui::outlet("imvThumb", imvThumb),
            ui::outlet("lblDate", lblDate),
            ui::outlet("edtDate", edtDate),
            ui::outlet("lblNoteBgnd", lblNoteBgnd),
            ui::outlet("edtNote", edtNote),
            ui::outlet("lblNotePlaceholder", lblNotePlaceholder)};
}

void MsrPicEditController::viewDidLoad() {
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(view(), scrl.get(),
                                          {vTtlBgnd.get(), lblName.get(), btnCancel.get(),
                                           btnSave.get(), btnClear.get(), btnCloseKbd.get()},
                                          ui::Device::profile().isNotched);
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    btnClear->setTitle(fnd::localized("ClearText"), ui::StateNormal);
    btnCloseKbd->setTitle(fnd::localized("CloseKbd"), ui::StateNormal);
    lblDate->setText(fnd::localized("Date"));
    lblNotePlaceholder->setText(fnd::localized("Note"));
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
    btnClear->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        edtNote->setText("");
        textViewDidChange(*edtNote);
    });
    btnCloseKbd->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { hideKeyboard(); });
    lblName->setText(logic_.title());
    imvThumb->setContentMode(ui::ContentMode::ScaleAspectFit);
    imvThumb->setImage(gfx::Image::fromFile(logic_.picturePath()));
    edtDate->setDelegate(this);
    edtNote->setDelegate(this);
    updatingGUI_ = true;
    showDate();
    edtNote->setText(logic_.pic().note);
    setBtnCloseKbdVisible(false);
    updatingGUI_ = false;
}

// When keep() returns true, the note's layout frame is recorded as well, before the keyboard can
// change it; keyboardWillHide puts it back. Styling follows the keeping because schemeDidChange
// ends by restoring the kept frame.
void MsrPicEditController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keptFrame_.keep(scrl.get())) {
        frmNoteOrig_ = edtNote->frame();
        schemeDidChange();
    }
    fixNavItemSize();
}

void MsrPicEditController::schemeDidChange() {
    if (!isViewLoaded() || layoutFailed()) return;
    const auto& theme = ctx_.ui.theme();
    const auto& factory = ctx_.ui.controlFactory();
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    factory.initHdrLbl(*lblDate);
    imvThumb->layer().borderWidth = 1;
    imvThumb->layer().borderColor = theme.clrGreyText;
    vTtlBgnd->setHdrtype(kPicEditTitleStyle);
    for (auto* button : {btnCancel.get(), btnClear.get(), btnCloseKbd.get()})
        factory.initBtnBarReg(*button);
    factory.initBtnBarDone(*btnSave);
    keptFrame_.restore(scrl.get());
}

// The two moments differ: the note shrinks once the keyboard is up and gets its full frame back
// before the keyboard goes.
void MsrPicEditController::viewDidAppear(bool) {
    canAnimate_ = true;
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Will, [this] { keyboardWillHide(); });
}

// The watch stops last, so keyboardWillHide can still restore the note when hideKeyboard sends the
// keyboard away.
void MsrPicEditController::viewWillDisappear(bool) {
    canAnimate_ = false;
    hideKeyboard();
    endPickers();
    keyboard_.stop();
}

// Puts back the earlier value, not false: textFieldShouldBeginEditing comes here through
// setDateHighlighted while its own guard must stay on.
void MsrPicEditController::showDate() {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    edtDate->setText(logic_.dateText());
    updatingGUI_ = was;
}

void MsrPicEditController::setDateHighlighted(bool on) {
    // The field is white in every scheme.
    edtDate->setTextColor(on ? kPicEditDatePicking : gfx::Color::black());
    showDate();
}

// Clear and close take turns with the title. When they go, the placeholder returns if the note is
// empty.
void MsrPicEditController::setBtnCloseKbdVisible(bool visible) {
    btnClear->setHidden(!visible);
    btnCloseKbd->setHidden(!visible);
    lblName->setHidden(visible);
    lblNotePlaceholder->setHidden(visible || !edtNote->text().empty());
}

// The check covers a screen whose layout failed, since viewWillDisappear calls this without asking
// layoutFailed().
void MsrPicEditController::hideKeyboard() {
    if (edtNote) edtNote->resignFirstResponder();
}

void MsrPicEditController::endPickers() {
    if (session_) session_->end();
}

// Answers false for the date field, so it does not take focus or bring up a keyboard; the picker
// session opens in its place.
bool MsrPicEditController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field != edtDate.get()) return true;
    updatingGUI_ = true;
    hideKeyboard();
    setDateHighlighted(true);
    if (!session_) session_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::DateSetup setup;
    setup.mode = ui::DatePicker::Mode::Date;
    setup.value = logic_.tmpDate();
    KVPickerSession::Actions actions;
    // OK just ends the session, because the changed action below has already passed the date to
    // logic_.
    actions.ok = [this] {
        setDateHighlighted(false);
        endPickers();
    };
    actions.changed = [this] {
        // beginDate runs with updatingGUI_ set, so a change reported while the picker takes its
        // starting date is not taken for the user's choice.
        if (updatingGUI_) return;
        logic_.pickDate(ctx_.ui.pickers().dtp().date());
        showDate();
    };
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {200, 215, 115, 37};
    session_->beginDate(nullptr, std::move(setup), std::move(actions), std::move(bar));
    updatingGUI_ = false;
    return false;
}

// Leaves the placeholder alone while the note has focus. After Clear with the keyboard up, it
// comes back through setBtnCloseKbdVisible(false) once the keyboard goes.
void MsrPicEditController::textViewDidChange(ui::TextView&) {
    if (!edtNote->isFirstResponder()) lblNotePlaceholder->setHidden(!edtNote->text().empty());
}

// Ends an open date pick, keeping the last date picked. In a 320 by 500 editing area, a keyboard
// 216 high leaves the note 320 by 284.
void MsrPicEditController::keyboardDidShow(double height) {
    setDateHighlighted(false);
    endPickers();
    // The note takes the editing area above the keyboard.
    edtNote->setFrame({0, 0, scrl->frame().width, scrl->frame().height - height});
    lblNotePlaceholder->setHidden(true);
    setBtnCloseKbdVisible(true);
}

void MsrPicEditController::keyboardWillHide() {
    edtNote->setFrame(frmNoteOrig_);
    setBtnCloseKbdVisible(false);
}

// Saves before dismissing, so the callback runs after logic_.save has returned. The callback is
// copied because the completion may run when this controller is gone.
void MsrPicEditController::closeWithResult(int result) {
    messageResult_ = result;
    hideKeyboard();
    endPickers();
    if (result == 0) logic_.save(edtNote->text());
    auto closed = closed_;
    ctx_.ui.dismissPresentedViewController(*this, true, [closed, result] {
        if (closed) closed(result);
    });
}
