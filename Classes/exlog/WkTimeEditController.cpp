/*
 * Edits a workout's start, end and length, and starts or stops the workout clock. A tap on a field
 * opens a picker; each change of its wheels goes to the logic object, which works out another of
 * the three values, and showWkTime then redraws them all. OK saves the working values and Cancel
 * sets them up again, both after endPicking. While the clock runs, labels replace the fields and
 * wstimerDidSnap updates them on its ticks. The flag updatingGUI_ is up while code changes the
 * controls, so that handlers don't take this for user input.
 */
#include "Classes/exlog/WkTimeEditController.h"

#include <experimental/propagate_const>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"

namespace {

// The look of a value the editor computed, and the fields' own look.
const gfx::Color kWkTimeEditAutoColor = gfx::Color::rgb(127.0 / 255, 0, 127.0 / 255);
const gfx::Color kWkTimeEditDefColor = gfx::Color::rgb(0, 0, 0);
// How long a computed value stays highlighted before highlightAutoEdt restores its look.
constexpr double kWkTimeEditFlashSeconds = 0.5;

}  // namespace

WkTimeEditController::WkTimeEditController(const KVScreenContext& context, double dtPerformed,
                                           double tmWkStart, double tmWkEnd)
    : KVMessageController("WkTimeEdit", context),
      logic_(context.data, context.timers, dtPerformed, tmWkStart, tmWkEnd) {}

WkTimeEditController::~WkTimeEditController() {
    // The clock was given this object as a raw pointer, so it has to be taken off before the
    // object goes. The clock is held weakly and may already be gone, in which case there is
    // nothing to remove.
    if (auto clock = clock_.lock()) clock->removeResponder(this);
}

std::vector<ui::Outlet> WkTimeEditController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnSave", btnSave),
            ui::optionalOutlet("scrl", scrl),
            ui::optionalOutlet("lblWkTimeHeader", lblWkTimeHeader),
            ui::optionalOutlet("lblWkTimeFrom", lblWkTimeFrom),
            ui::outlet("edtWkTimeFrom", edtWkTimeFrom),
            ui::optionalOutlet("lblWkTimeFromCap", lblWkTimeFromCap),
            ui::optionalOutlet("lblWkTimeDot", lblWkTimeDot),
            ui::optionalOutlet("lblWkTimeTo", lblWkTimeTo),
            ui::optionalOutlet("edtWkTimeTo", edtWkTimeTo),
            ui::optionalOutlet("lblWkTimeToCap", lblWkTimeToCap),
            ui::optionalOutlet("lblWkTimeEquals", lblWkTimeEquals),
            ui::optionalOutlet("lblWkTimeTtlMin", lblWkTimeTtlMin),
            ui::optionalOutlet("edtWkTimeTtlMin", edtWkTimeTtlMin),
            ui::optionalOutlet("lblWkTimeTtlMinCap", lblWkTimeTtlMinCap),
            ui::optionalOutlet("btnWkTimeTtl", btnWkTimeTtl)};
}

void WkTimeEditController::viewDidLoad() {
    if (layoutFailed()) return;
    btnSave->setTitle(fnd::localized("Done"), ui::StateNormal);
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    if (btnWkTimeTtl)
        btnWkTimeTtl->addTarget(this, ui::TouchUpInside,
                                [this](ui::Control&) { wkTimeStartStopAction(); });
    auto text = [](const std::shared_ptr<ui::Label>& label, const char* key) {
        if (label) label->setText(fnd::localized(key));
    };
    text(lblName, "wkDur");
    text(lblWkTimeHeader, "wkDur");
    text(lblWkTimeFromCap, "tmFrom");
    text(lblWkTimeToCap, "tmTo");
    text(lblWkTimeTtlMinCap, "min");
    // The end and length fields are optional in the layout, so their pointers can be null here.
    for (auto* f : {edtWkTimeFrom.get(), edtWkTimeTo.get(), edtWkTimeTtlMin.get()}) {
        if (!f) continue;
        f->setDelegate(this);
        f->setTextColor(kWkTimeEditDefColor);
        f->setFont(gfx::Font::system(16));
    }
    updatingGUI_ = true;
    showWkTime();
    updatingGUI_ = false;
    // Only an existing clock is joined. Without one, clock_ stays empty and the destructor has
    // nothing to undo.
    if (const auto& clock = context().data.prefsRef().timerInfo[ExLogWorkoutClock::kSlot]) {
        clock->addResponder(this);
        // The slot wraps its shared pointer in propagate_const; the weak pointer needs the shared
        // pointer inside.
        clock_ = std::experimental::get_underlying(clock);
    }
}

void WkTimeEditController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void WkTimeEditController::viewDidAppear(bool /*animated*/) {
    screenDidAppear(false);
}

void WkTimeEditController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
    // The picker's actions call back into this screen, so the session is ended when the screen
    // goes away.
    if (picker_) picker_->end();
}

void WkTimeEditController::viewWillTransitionToSize(gfx::Size /*size*/) {
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

void WkTimeEditController::schemeDidChange() {
    // Styling touches the views from the layout, so it waits until they are loaded.
    if (!isViewLoaded() || layoutFailed()) return;
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    styleDialogBar(vTtlBgnd.get(), nullptr, btnSave.get());
    for (auto* l : {lblWkTimeHeader.get(), lblWkTimeFromCap.get(), lblWkTimeDot.get(),
                    lblWkTimeToCap.get(), lblWkTimeEquals.get(), lblWkTimeTtlMinCap.get()})
        if (l) factory.initHdrLbl(*l);
    for (auto* l : {lblWkTimeFrom.get(), lblWkTimeTo.get(), lblWkTimeTtlMin.get()})
        if (l) l->setTextColor(ui.theme().clrGreenText);
    if (btnWkTimeTtl) factory.initBtnPg(*btnWkTimeTtl);
    restoreScrollFrame(scrl.get());
}

void WkTimeEditController::closeWithResult(std::int32_t result) {
    // A pick still open at closing counts as OK: its values are saved before the base class
    // closes, so the times read on closing include it.
    btnPickerOKAction();
    closed_ = true;
    KVMessageController::closeWithResult(result);
}

// ---------------------------------------------------------------- the clock

void WkTimeEditController::wkTimeStartStopAction() {
    if (updatingGUI_) return;
    // An open pick is saved first, so that the clock starts or stops from the times on screen and
    // not from half-edited ones.
    if (pickedField_) btnPickerOKAction();
    if (logic_.startStop(fnd::mainLoop().now())) {
        // The owner takes the times now that the clock is stopped; the editor stays open.
        if (auto* owner = messageDelegate()) owner->kvMessageDidClose(*this);
    }
    // Start and stop swap fields for labels and change the button's title, so everything is
    // redrawn in both cases.
    updatingGUI_ = true;
    showWkTime();
    updatingGUI_ = false;
}

void WkTimeEditController::wstimerDidSnap(const WsTimerInfo& timer) {
    // No elapsed time means that this tick does not concern the display, and the labels keep their
    // text.
    const auto elapsed = logic_.tick(timer, fnd::mainLoop().now());
    if (!elapsed) return;
    // Only labels are written, since the fields are hidden while the clock runs. The start time
    // does not move, so its label is left alone.
    if (lblWkTimeTo) lblWkTimeTo->setText(timeText(logic_.wkEnd()));
    if (lblWkTimeTtlMin)
        lblWkTimeTtlMin->setText(WsUtils::strMSOfSeconds(*elapsed, false, 0, false));
}

// ---------------------------------------------------------------- showing the times

std::string WkTimeEditController::timeText(double t) const {
    // The time of day alone, without a date, in the short style.
    return fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::None,
                                          fnd::DateFormatter::Style::Short)
        .format(t);
}

void WkTimeEditController::showWkTime() {
    // Fields and labels share the same places in turn: running hides the three fields and shows
    // the three labels, stopped does the reverse. Both sets get their texts below, so neither is
    // stale when it comes into view.
    const bool running = logic_.clockRuns();
    for (auto* f : {edtWkTimeFrom.get(), edtWkTimeTo.get(), edtWkTimeTtlMin.get()})
        if (f) f->setHidden(running);
    for (auto* l : {lblWkTimeFrom.get(), lblWkTimeTo.get(), lblWkTimeTtlMin.get()})
        if (l) l->setHidden(!running);
    if (btnWkTimeTtl)
        btnWkTimeTtl->setTitle(fnd::localized(running ? "kbdBtnSTOP" : "kbdBtnSTART"),
                               ui::StateNormal);
    const std::string from = timeText(logic_.tmWkStart), to = timeText(logic_.tmWkEnd);
    if (edtWkTimeFrom) edtWkTimeFrom->setText(from);
    if (lblWkTimeFrom) lblWkTimeFrom->setText(from);
    if (edtWkTimeTo) edtWkTimeTo->setText(to);
    // tmWkTtlMin holds seconds in spite of its name: one hour and a half is 5400. The field and
    // the label format this same number differently.
    if (edtWkTimeTtlMin)
        edtWkTimeTtlMin->setText(WsUtils::strHMOfSeconds(logic_.tmWkTtlMin, false, false));
    // Until the clock's next tick its labels show the times it started from.
    if (lblWkTimeTo) lblWkTimeTo->setText(to);
    if (lblWkTimeTtlMin)
        lblWkTimeTtlMin->setText(WsUtils::strMSOfSeconds(logic_.tmWkTtlMin, false, 0, false));
}

// Gives all three fields the plain look, which also wipes a highlight that is still showing.
// pickField relies on this to leave just one field blue.
void WkTimeEditController::dimFields() {
    for (auto* f : {edtWkTimeFrom.get(), edtWkTimeTo.get(), edtWkTimeTtlMin.get()}) {
        if (!f) continue;
        f->setTextColor(kWkTimeEditDefColor);
        f->setFont(gfx::Font::system(16));
    }
}

void WkTimeEditController::highlightAutoEdt(Field which) {
    ui::TextField* field = fieldFor(which);
    // Null when nothing was computed (Field::None) or when the layout has no such field; there is
    // then nothing to highlight.
    if (!field) return;
    field->setTextColor(kWkTimeEditAutoColor);
    field->setFont(gfx::Font::boldSystem(17));
    // The callback holds this and a raw field pointer, so it must not run once the controller is
    // gone; the lifetime token is passed along with it.
    fnd::mainLoop().performAfter(
        kWkTimeEditFlashSeconds,
        [this, field] {
            // The colour is chosen when the delay ends, not when it starts: if the user has tapped
            // this field within the half second, it has to turn blue and not black.
            field->setTextColor(field == pickedField_ ? context().ui.theme().clrBlueText
                                                      : kWkTimeEditDefColor);
            field->setFont(gfx::Font::system(16));
        },
        lifetimeToken());
}

WkTimeEditController::Field WkTimeEditController::fieldOf(const ui::TextField* field) const {
    // Tested first because an absent optional field is null as well: a null argument would
    // otherwise match a missing edtWkTimeTo and come back as Field::End.
    if (!field) return Field::None;
    if (field == edtWkTimeFrom.get()) return Field::Start;
    if (field == edtWkTimeTo.get()) return Field::End;
    if (field == edtWkTimeTtlMin.get()) return Field::Length;
    return Field::None;
}

// The reverse of fieldOf; callers must expect null for an optional field that the layout lacks.
ui::TextField* WkTimeEditController::fieldFor(Field field) const {
    switch (field) {
        case Field::Start:
            return edtWkTimeFrom.get();
        case Field::End:
            return edtWkTimeTo.get();
        case Field::Length:
            return edtWkTimeTtlMin.get();
        case Field::None:
            break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- picking

bool WkTimeEditController::textFieldShouldBeginEditing(ui::TextField& field) {
    // The answer is false in every case, so a tap never starts text editing in the field; it opens
    // the picker instead.
    if (!updatingGUI_ && fieldOf(&field) != Field::None) pickField(field);
    return false;
}

bool WkTimeEditController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void WkTimeEditController::pickField(ui::TextField& field) {
    if (isViewLoaded()) view().endEditing();
    // Set before the picker opens, because dtpDateChangedAction needs it to know which value the
    // wheels stand for.
    pickedField_ = &field;
    // Has to come before the blue colour is set, since it resets this field as well.
    dimFields();
    field.setTextColor(context().ui.theme().clrBlueText);
    const Field which = fieldOf(&field);
    // The session is made at the first pick and used again for later ones.
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    KVPickerSession::DateSetup setup;
    setup.minuteInterval = 1;
    // A length is picked as a duration in seconds, start and end as points in time;
    // dtpDateChangedAction makes the same distinction when it reads the wheels.
    if (which == Field::Length) {
        setup.mode = ui::DatePicker::Mode::CountDownTimer;
        setup.value = logic_.tmWkTtlMin;
    } else {
        setup.mode = ui::DatePicker::Mode::Time;
        setup.value = which == Field::Start ? logic_.tmWkStart : logic_.tmWkEnd;
    }
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    actions.changed = [this] { dtpDateChangedAction(); };
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kCancel | KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = {5, 215, 60, 37};
    bar.frmOK = {250, 215, 65, 37};
    // From x -170 and 165 wide, this frame ends at -5, left of the bar's edge and so out of sight.
    // The Now button shares it unless it is wanted.
    bar.frmType = {-170, 215, 165, 37};
    bar.frmNow = bar.frmType;
    // A length has no present moment, so Now is offered for start and end only. Its frame runs
    // from 70 to 130, between Cancel, which ends at 65, and OK, which begins at 250.
    if (which != Field::Length) {
        bar.buttons |= KVPickers::kNow;
        bar.frmNow = {70, 215, 60, 37};
        actions.now = [this] { btnPickerNowAction(); };
    }
    // Setting up the wheels may report a change; with the flag up, dtpDateChangedAction ignores it
    // and no value is recomputed merely because the picker opened.
    updatingGUI_ = true;
    picker_->beginDate(nullptr, std::move(setup), std::move(actions), std::move(bar));
    updatingGUI_ = false;
}

void WkTimeEditController::dtpDateChangedAction() {
    // Changes made by code, and changes that arrive after the pick has ended, are dropped here.
    if (updatingGUI_ || !pickedField_) return;
    const Field which = fieldOf(pickedField_);
    const auto& dtp = context().ui.pickers().dtp();
    const double value = which == Field::Length ? dtp.countDownDuration() : dtp.date();
    // The logic takes the new value and answers which field it computed from it. The last argument
    // tells it whether the layout has an end field.
    const Field computed = logic_.pickerChanged(which, value, edtWkTimeTo != nullptr);
    updatingGUI_ = true;
    showWkTime();
    updatingGUI_ = false;
    // Comes after the redraw, so the highlighted field already shows its new text.
    highlightAutoEdt(computed);
}

void WkTimeEditController::endPicking() {
    dimFields();
    if (picker_ && picker_->isActive()) picker_->end();
    // The field is still needed here, so pickedField_ is cleared only afterwards; from then on,
    // changes of the wheels are ignored.
    if (pickedField_ && pickedField_->isEditing()) pickedField_->resignFirstResponder();
    pickedField_ = nullptr;
}

// Also called on closing and before the clock is started or stopped. With no pick open it still
// saves the working values and redraws.
void WkTimeEditController::btnPickerOKAction() {
    endPicking();
    logic_.saveTmpWkData();
    updatingGUI_ = true;
    showWkTime();
    updatingGUI_ = false;
}

void WkTimeEditController::btnPickerCancelAction() {
    endPicking();
    // Takes the place of the save in btnPickerOKAction; the redraw then replaces the texts that
    // showed the abandoned pick.
    logic_.initTmpWkData();
    updatingGUI_ = true;
    showWkTime();
    updatingGUI_ = false;
}

void WkTimeEditController::btnPickerNowAction() {
    if (!pickedField_) return;
    auto& dtp = context().ui.pickers().dtp();
    // Remembered before the switch below, so that the wheels return to the mode they were opened
    // in.
    const auto mode = dtp.mode();
    updatingGUI_ = true;
    // The wheels redraw only on a change of mode.
    dtp.setMode(ui::DatePicker::Mode::DateAndTime);
    dtp.setDate(logic_.nowOnLogDay(fnd::mainLoop().now()));
    dtp.setMode(mode);
    // Must be lowered before the next call, which would otherwise return at once and leave the new
    // time unused. While it was up, the steps on the wheels caused no recomputing, so the change
    // is handled once, with the final date.
    updatingGUI_ = false;
    dtpDateChangedAction();
}
