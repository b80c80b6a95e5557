// The all-timers screen's length picker: minutes, seconds in steps of 5 and laps, changing the
// timer at once; Cancel puts back the timer as it was. On short screens the view moves up so that
// the picked field stays above the picker.
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/timers/TimerLengthWheel.h"
#include "Classes/timers/TimersAllController.h"
#include "Classes/timers/TimersPrefs.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TextField.h"

namespace {

// The length picker's share of its width by component.
constexpr double kTimersAllLengthWidths[] = {7.0 / 30, 7.0 / 30, 8.0 / 15};

}  // namespace

// Answering false keeps the field from taking text by keyboard; the tap only serves to open the
// wheels for its slot.
bool TimersAllController::textFieldShouldBeginEditing(ui::TextField& field) {
    const int i = slotOf(field);
    if (i >= 0) openLengthPicker(i, field);
    return false;
}

// A slot without a timer returns before anything on the screen changes. The panel's picker is
// hidden first because both use the same shared picker.
void TimersAllController::openLengthPicker(int i, ui::TextField& field) {
    KVTimerInfo* t = timer(i);
    if (t == nullptr) return;
    if (hrPanel_) hrPanel_->hidePicker();
    indSelected_ = i;
    // The wheels change the timer itself, so the copy must be taken before they can turn. Opening
    // another field replaces the copy, and Cancel then restores only that later timer.
    tmrUndo_ = t->copy();
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    const auto rows = TimersAllLogic::lengthRows(*t);
    KVPickerSession::Actions actions;
    actions.ok = [this] { hidePicker(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    KVPickerSessionBar bar;
    bar.buttons = KVPickers::kCancel | KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = {5, 215, 60, 37};
    bar.frmOK = {250, 215, 65, 37};
    {
        // While this guard lives didSelectRow returns early, so placing the wheels on the timer's
        // values does not edit the timer.
        KVUpdatingGUI updating(updatingGUI_);
        picker_->beginPicker(nullptr, {.dataSource = this, .delegate = this, .rows = rows},
                             std::move(actions), bar);
        // The laps' rows follow the length just selected.
        auto& pcr = ctx_.ui.pickers().pcr();
        pcr.reloadComponent(2);
        pcr.selectRow(rows[2], 2);
    }
    textFieldSetTextColor(field, gfx::Color::rgb(0, 0, 1));
    // A position comes back only when the view has to move; otherwise it stays where it is.
    const auto newY = TimersAllLogic::viewYAbovePicker(i, field.frame().y, expanded_, rowHeights_,
                                                       view().frame().height);
    if (newY) KVGeometry::moveView(&view(), originalViewHeight_, originalViewY_, *newY);
}

// Shared way out for OK, Cancel and the actions that need the picker gone. It may be called with
// nothing open.
void TimersAllController::hidePicker() {
    dimAllFields();
    if (picker_) picker_->end();
    if (hrPanel_) hrPanel_->hidePicker();
    restoreOrigContentPos();
}

// Every body's field is reset, so nobody has to remember which one was blue.
void TimersAllController::dimAllFields() {
    for (ui::View* body : bodies_)
        if (auto* field =
                body != nullptr ? dynamic_cast<ui::TextField*>(body->viewWithTag(26)) : nullptr)
            textFieldSetTextColor(*field, gfx::Color::black());
}

// A height of 0 means the original position has not been noted yet, and moving to it would
// collapse the view.
void TimersAllController::restoreOrigContentPos() {
    if (originalViewHeight_ != 0)
        KVGeometry::moveView(&view(), originalViewHeight_, originalViewY_, originalViewY_);
}

// The text is read before the colour changes and set again after it, so the field keeps its words;
// the guard marks both as the screen's own change.
void TimersAllController::textFieldSetTextColor(ui::TextField& field, const gfx::Color& color) {
    KVUpdatingGUI updating(updatingGUI_);
    const std::string text = field.text();
    field.setTextColor(color);
    field.setText(text);
}

// The copy itself becomes the slot's record, so pointers to the replaced timer must not be kept
// across this call. Dropping tmrUndo_ afterwards keeps a second Cancel from putting it back again.
void TimersAllController::btnPickerCancelAction() {
    hidePicker();
    if (tmrUndo_ && indSelected_ >= 0) {
        if (auto undo = std::dynamic_pointer_cast<KVTimerInfo>(tmrUndo_))
            timersPrefs(ctx_.data).timerInfo[static_cast<size_t>(indSelected_)] = std::move(undo);
        tmrUndo_.reset();
    }
    if (indSelected_ < 0) return;
    showTimerBodySettings(indSelected_);
    showEndTime(indSelected_);
}

// With fewer than two wheels loaded there is no selection to read, so one step of seconds stands
// in as the length.
int TimersAllController::selectedSeconds() const {
    auto& pcr = ctx_.ui.pickers().pcr();
    if (pcr.numberOfComponents() < 2) return TimersAllLogic::kSecondStep;
    return TimersAllLogic::selectedSeconds(pcr.selectedRow(0), pcr.selectedRow(1));
}

int TimersAllController::numberOfComponents(ui::PickerView&) {
    return 3;
}

// The number of lap rows depends on the minutes and seconds selected, so the third wheel must be
// reloaded when they change.
int TimersAllController::numberOfRows(ui::PickerView&, int component) {
    if (component == 0) return TopMenuLogic::kMinuteRows;
    if (component == 1) return TimersAllLogic::kSecondRows;
    return TopMenuLogic::lapRows(selectedSeconds());
}

std::optional<std::string> TimersAllController::titleForRow(ui::PickerView&, int row,
                                                            int component) {
    return TimersAllLogic::lengthRowTitle(component, row, selectedSeconds(), units_);
}

std::optional<double> TimersAllController::widthForComponent(ui::PickerView& picker,
                                                             int component) {
    // The shares add up to 1: a picker 300 wide gives 70, 70 and 160.
    return picker.frame().width * kTimersAllLengthWidths[component % 3];
}

// The row passed in is not used; applyTurn reads the wheels from the picker. The timer changes
// with each turn, so its length is shown again at once.
void TimersAllController::didSelectRow(ui::PickerView& picker, int, int component) {
    if (updatingGUI_) return;
    KVTimerInfo* t = timer(indSelected_);
    if (t == nullptr) return;
    TimerLengthWheel::applyTurn(picker, component, *t, TimersAllLogic::kSecondStep, updatingGUI_);
    showEndTime(indSelected_);
}
