// The top bar's user timers: selection, the controls, the texts of each tick and the
// timer-length picker.
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/TimerLengthWheel.h"
#include "Classes/timers/TimersPrefs.h"
#include "Classes/timers/TopMenuCtrl.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

// The length picker's share of the window's width by component.
constexpr double kTopMenuLengthWidths[] = {7.0 / 30, 7.0 / 30, 8.0 / 15};

// The lead keeps the label's own font. An empty trail adds no run, so no stray space widens the
// text.
ui::AttributedString topMenuTwoPart(const std::string& lead, const gfx::Color& leadColour,
                                    const std::string& trail, double trailSize) {
    ui::AttributedString text;
    text.runs.push_back({lead, std::nullopt, leadColour});
    if (!trail.empty())
        text.runs.push_back({" " + trail, gfx::Font::system(trailSize), gfx::Color::grey(1, 0.8)});
    return text;
}

}  // namespace

// Looked up anew at each call, and null when the slot has no timer. Don't keep the pointer across
// btnPickerCancelAction, which may put another object into the slot.
KVTimerInfo* TopMenuCtrl::selectedTimer() const {
    return controls_.timer(selectedSlot());
}

void TopMenuCtrl::doTmSelectAction() {
    hidePicker();
    showTimerSettings();
    refresh();
}

// Copies the timer's settings into the controls. With updatingGUI_ raised, tmVolumeAction ignores
// the segment set here instead of writing it back to the timer.
void TopMenuCtrl::showTimerSettings() {
    const KVTimerInfo* t = selectedTimer();
    if (t == nullptr) return;
    KVUpdatingGUI updating(updatingGUI_);
    // Truncation turns a volume of 0 to 1 into segments 0 to 3: 0.5 gives 1.995 and so segment 1,
    // and 1.0 gives 3.99 and so segment 3. A factor of 4 would put full volume at 4, past the last
    // step.
    sgmTmVolume_->setSelectedSegmentIndex(static_cast<int>(t->volume * 3.99));
    btnTmElapsed_->setTitleColor(t->showElapsed ? clrSettingON_ : clrSettingOFF_, ui::StateNormal);
    btnTmRemains_->setTitleColor(t->showElapsed ? clrSettingOFF_ : clrSettingON_, ui::StateNormal);
    showTimerValue();
}

void TopMenuCtrl::showTimerValue() {
    if (const KVTimerInfo* t = selectedTimer())
        edtTm_->setText(TopMenuLogic::lengthText(*t, units_));
}

// Updates the titles of the three segments but the details of the selected timer alone. A title is
// written when segmentTitle returns one, and empty slots are skipped.
void TopMenuCtrl::refresh() {
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    for (int i = 0; i < 3; ++i) {
        const KVTimerInfo* t = slots[static_cast<size_t>(i)].get();
        if (t == nullptr) continue;
        if (auto title = TopMenuLogic::segmentTitle(*t, i, sgmTm_->title(i).value_or("")))
            sgmTm_->setTitle(*title, i);
        if (i == selectedSlot()) refreshSelected(i, *t, TopMenuLogic::phase(*t));
    }
}

// Brings the shared controls in line with the selected timer. The three slots use the same views,
// so what is on screen may still belong to another slot; the layout is therefore checked against
// this timer before the texts are set.
void TopMenuCtrl::refreshSelected(int slot, const WsTimerInfo& t, TopMenuLogic::Phase phase) {
    const bool runs = t.tmStart != 0;
    const bool countUp = t.seconds == WsTimerInfo::kCountUp;
    // Laid out again when the controls show another state than the timer's.
    const bool stateShown = btnTmStop_->isHidden() == !runs;
    // A visible stop with a hidden plus is read as a stopwatch's layout. This catches a change
    // from a running count-down to a running stopwatch, where the stop button alone looks the
    // same.
    const bool countUpShown = !btnTmStop_->isHidden() && btnTmPlus_->isHidden();
    if (!stateShown || (runs && countUpShown != countUp) ||
        !didLayoutTimer_[static_cast<size_t>(slot)])
        layoutTimer(slot, t);
    if (!runs) {
        // At rest the time label serves as a heading and takes the segment control's x and width.
        // The texts below are meant for a running timer, hence the return.
        lblTmTime_->setText(fnd::localized("Timers"));
        const auto s = sgmTm_->frame();
        const auto f = lblTmTime_->frame();
        lblTmTime_->setFrame({s.x, f.y, s.width, f.height});
        lblTmTime_->setHidden(false);
        return;
    }
    // The phase colours the remaining time; the elapsed and the big time stay white.
    const gfx::Color colour = phase == TopMenuLogic::Phase::End   ? clrFontEnd_
                              : phase == TopMenuLogic::Phase::Mid ? clrFontMid_
                                                                  : clrFontStart_;
    const auto texts = TopMenuLogic::texts(t, units_);
    lblTmElapsed_->setAttributedText(
        topMenuTwoPart(texts.elapsed, gfx::Color::white(), texts.elapsedTotal, 14));
    lblTmRemains_->setAttributedText(topMenuTwoPart(texts.remains, colour, texts.remainsTotal, 14));
    lblTmTime_->setAttributedText(
        topMenuTwoPart(texts.time, gfx::Color::white(),
                       texts.timeTotal.empty() ? "" : "  " + texts.timeTotal, 15));
    if (t.repeat >= 2) lblLap_->setText(texts.lap);
    // Between layouts the pause's text is renewed here, once the pause rounds to at least 1: 0.4
    // is passed over, 0.5 is shown.
    if (std::llround(t.snapPause()) > 0) showPausedTime(t);
    const auto e = lblTmElapsed_->frame();
    const auto r = lblTmRemains_->frame();
    const auto f = lblTmTime_->frame();
    // The big time runs from the elapsed column's left edge to the remaining column's right edge.
    // With the elapsed x at 10.6 and the remaining column at 200, 60 wide, x becomes 10 and the
    // width 250, so the right edge stays at 260. This has to follow layoutTimer, which moves both
    // columns.
    const double x = std::trunc(e.x);
    lblTmTime_->setFrame({x, f.y, r.x + r.width - x, f.height});
    lblTmTime_->setHidden(false);
}

// Applies the visibility rules, the pause picture and the column positions, then marks the slot as
// laid out. Code that changes something refreshSelected can't detect from the stop and plus
// buttons must clear the slot's didLayoutTimer_ flag to get here again.
void TopMenuCtrl::layoutTimer(int slot, const WsTimerInfo& t) {
    const auto v = TopMenuLogic::visibility(t);
    lblTmElapsed_->setHidden(!v.elapsed);
    btnTmElapsed_->setHidden(!v.elapsed);
    lblTmRemains_->setHidden(!v.remains);
    btnTmRemains_->setHidden(!v.remains);
    btnTmMinus_->setHidden(!v.minusPlus);
    btnTmPlus_->setHidden(!v.minusPlus);
    btnTmStart_->setHidden(!v.start);
    btnTmStop_->setHidden(!v.stop);
    imvLap_->setHidden(!v.lap);
    lblLap_->setHidden(!v.lap);
    btnTmFF_->setHidden(!v.skip);
    btnTmPause_->setHidden(!v.pause);
    lblTmPause_->setHidden(!v.pause);
    edtTm_->setHidden(!v.length);
    if (v.pause) {
        // The picture shows what a tap will do: play while paused, pause while running.
        auto picture = KVImages::named(t.isPaused() ? "BPicPlay.png" : "BPicPause.png");
        for (unsigned s : ui::kAllControlStates) btnTmPause_->setImage(picture, s);
    }
    showPausedTime(t);
    // The columns come from the orig values and the present scale, not from the current frames, so
    // repeated layouts don't add up.
    const auto cols = TopMenuLogic::columns(view_->frame().width / origW_, origXElapsed_,
                                            origWElapsed_, t.repeat);
    // The label and the button over it get the same x and width; their own y and height are kept.
    for (ui::View* e : {static_cast<ui::View*>(lblTmElapsed_.get()),
                        static_cast<ui::View*>(btnTmElapsed_.get())}) {
        const auto f = e->frame();
        e->setFrame({cols.x, f.y, cols.width, f.height});
    }
    for (ui::View* r : {static_cast<ui::View*>(lblTmRemains_.get()),
                        static_cast<ui::View*>(btnTmRemains_.get())}) {
        const auto f = r->frame();
        r->setFrame({cols.remainsX, f.y, cols.width, f.height});
    }
    didLayoutTimer_[static_cast<size_t>(slot)] = true;
}

void TopMenuCtrl::showPausedTime(const WsTimerInfo& t) {
    const std::string time = TopMenuLogic::pausedTime(t);
    // An empty time means there is no pause to show, and the old text has to be cleared because
    // the label is shared by the slots.
    if (time.empty()) {
        lblTmPause_->setText("");
        return;
    }
    ui::AttributedString text;
    text.runs.push_back({fnd::localized("Pause") + "  ", std::nullopt, std::nullopt});
    text.runs.push_back({time, gfx::Font::boldSystem(17), std::nullopt});
    lblTmPause_->setAttributedText(text);
    // The runs carry no colour, so the label's colour applies to both: the highlight while paused,
    // white once the timer runs on with its pause time still shown.
    lblTmPause_->setTextColor(t.isPaused() ? clrSettingON_ : gfx::Color::white());
}

void TopMenuCtrl::tmStartAction() {
    hidePicker();
    const int slot = selectedSlot();
    // When the start is refused, the settings are shown again and the running display is left
    // alone.
    if (!controls_.start(slot)) {
        showTimerSettings();
        return;
    }
    showTimerSettings();
    refresh();
    showTimerSettings();
}

// The picker goes even when there is nothing to stop; the rest is redrawn after a successful stop.
void TopMenuCtrl::tmStopAction() {
    hidePicker();
    if (!controls_.stop(selectedSlot())) return;
    showTimerSettings();
    refresh();
}

void TopMenuCtrl::tmMinusAction() {
    if (controls_.minus(selectedSlot())) refresh();
}

void TopMenuCtrl::tmPlusAction() {
    if (controls_.plus(selectedSlot())) refresh();
}

// Skipping may lead to another lap or end the timer, and tmStart tells which after the call. `t`
// is read again then, so skip must leave the same timer object in the slot.
void TopMenuCtrl::tmFFAction() {
    const int slot = selectedSlot();
    const KVTimerInfo* t = selectedTimer();
    if (t == nullptr || t->tmStart == 0) return;
    if (!controls_.skip(slot)) return;
    if (t->tmStart != 0) {
        // Stop and plus may look the same from one lap to the next, so the layout is forced.
        didLayoutTimer_[static_cast<size_t>(slot)] = false;
        refresh();
    } else {
        hidePicker();
        showTimerSettings();
        refresh();
    }
}

void TopMenuCtrl::tmPauseAction() {
    const int slot = selectedSlot();
    const KVTimerInfo* t = selectedTimer();
    if (t == nullptr || t->tmStart == 0) return;
    // A pause leaves the timer running as far as tmStart is concerned, so refreshSelected might
    // see no difference. Clearing the flag makes layoutTimer swap the play and pause pictures.
    didLayoutTimer_[static_cast<size_t>(slot)] = false;
    controls_.pause(slot);
    refresh();
}

void TopMenuCtrl::tmVolumeAction() {
    if (updatingGUI_) return;
    controls_.setVolumeStep(selectedSlot(), sgmTmVolume_->selectedSegmentIndex());
}

void TopMenuCtrl::setShowElapsed(bool elapsed) {
    if (updatingGUI_) return;
    controls_.setShowElapsed(selectedSlot(), elapsed);
    showTimerSettings();
}

// The text is read first and written back after the colour, with updatingGUI_ raised so that
// handlers checking it don't take this for the user's input.
void TopMenuCtrl::textFieldSetTextColor(ui::TextField& field, const gfx::Color& color) {
    KVUpdatingGUI updating(updatingGUI_);
    const std::string text = field.text();
    field.setTextColor(color);
    field.setText(text);
}

// Returning false for the length field keeps it from being edited directly; the picker opens in
// its place. Other fields are edited as usual.
bool TopMenuCtrl::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field != edtTm_.get()) return true;
    openLengthPicker();
    return false;
}

void TopMenuCtrl::openLengthPicker() {
    KVTimerInfo* t = selectedTimer();
    if (t == nullptr) return;
    // Set before the picker is tied and reloaded, since lengthPicked compares this field to decide
    // which rows the picker gets.
    pickedField_ = edtTm_.get();
    textFieldSetTextColor(*edtTm_, gfx::Color::rgb(0, 0, 1));
    // Turning the wheels changes the timer itself, so a copy is taken beforehand for Cancel to put
    // back.
    tmrUndo_ = t->copy();
    auto& pickers = ctx_.ui.pickers();
    {
        // Selecting rows in code must not reach the timer; didSelectRow returns early while this
        // guard stands.
        KVUpdatingGUI updating(updatingGUI_);
        pickers.tiePcrTo(this, this);
        auto& pcr = pickers.pcr();
        pcr.reloadAllComponents();
        const auto rows = TopMenuLogic::lengthRows(*t);
        pcr.selectRow(rows[0], 0);
        pcr.selectRow(rows[1], 1);
        // The laps' rows follow the length just selected.
        pcr.reloadComponent(2);
        pcr.selectRow(rows[2], 2);
        pickers.showPcrAnimated(true);
    }
    KVPickers::Popup popup;
    popup.inputType = 2;
    popup.frmCancel = {5, 215, 100, 37};
    popup.titleCancel = "tbCancel";
    popup.frmOK = {215, 215, 100, 37};
    popup.titleOK = "OK";
    popup.defButtons = KVPickers::kOK;
    popup.shownButtons = KVPickers::kCancel | KVPickers::kOK;
    pickers.popupButtonsAnimated(true, popup);
}

// Can be called with no picker open, when it does nothing. Clearing pickedField_ comes last
// because both tests above need it; afterwards lengthPicked is false and the data source methods
// turn to the zone source.
void TopMenuCtrl::hidePicker() {
    if (pickedField_ == edtTm_.get()) textFieldSetTextColor(*edtTm_, gfx::Color::black());
    if (pickedField_ != nullptr) {
        auto& pickers = ctx_.ui.pickers();
        pickers.hidePcrAnimated(true);
        pickers.hidePcrButtonsAnimated(true);
    }
    pickedField_ = nullptr;
}

// Nothing needs to be applied here: the wheels have already written the length into the timer.
void TopMenuCtrl::btnPickerOKAction() {
    hidePicker();
    hideBottomInfo();
}

void TopMenuCtrl::btnPickerCancelAction() {
    // Must be read before hidePicker clears pickedField_. Without this test, cancelling another
    // picker could bring back a copy left over from a length picker closed with OK.
    const bool length = lengthPicked();
    hidePicker();
    if (length && tmrUndo_) {
        // The copy replaces the whole timer object in the selected slot, not just its length. If
        // the cast fails, the slot keeps the edited timer.
        if (auto undo = std::dynamic_pointer_cast<KVTimerInfo>(tmrUndo_))
            timersPrefs(ctx_.data).timerInfo[static_cast<size_t>(selectedSlot())] = std::move(undo);
    }
    tmrUndo_.reset();
    showTimerSettings();
}

bool TopMenuCtrl::lengthPicked() const {
    return pickedField_ == edtTm_.get();
}

// Reads the minute and second wheels as they stand. With fewer than two components there are no
// such wheels to read, and 1 is returned as the length.
int TopMenuCtrl::selectedSeconds() const {
    auto& pcr = ctx_.ui.pickers().pcr();
    if (pcr.numberOfComponents() < 2) return 1;
    return TopMenuLogic::selectedSeconds(pcr.selectedRow(0), pcr.selectedRow(1));
}

int TopMenuCtrl::numberOfComponents(ui::PickerView& picker) {
    if (lengthPicked()) return 3;
    return zoneSource_.numberOfComponents(picker);
}

int TopMenuCtrl::numberOfRows(ui::PickerView& picker, int component) {
    if (!lengthPicked()) return zoneSource_.numberOfRows(picker, component);
    if (component == 0) return TopMenuLogic::kMinuteRows;
    if (component == 1) return TopMenuLogic::kSecondRows;
    // The number of laps depends on the length on the other two wheels, so component 2 has to be
    // reloaded after they change.
    return TopMenuLogic::lapRows(selectedSeconds());
}

std::optional<std::string> TopMenuCtrl::titleForRow(ui::PickerView& picker, int row,
                                                    int component) {
    if (!lengthPicked()) return zoneSource_.titleForRow(picker, row, component);
    return TopMenuLogic::lengthRowTitle(component, row, selectedSeconds(), units_);
}

// The length shares add up to 1: a picker 300 points wide gives 70, 70 and 160. Three zone wheels
// get 135, 30 and 135, with the narrow one in the middle. For another count no width is given.
std::optional<double> TopMenuCtrl::widthForComponent(ui::PickerView& picker, int component) {
    const double w = picker.frame().width;
    if (lengthPicked()) return w * kTopMenuLengthWidths[component % 3];
    if (numberOfComponents(picker) == 3) return w * (component == 1 ? 0.1 : 0.45);
    return std::nullopt;
}

// A turn by the user goes to the zone source or straight into the selected timer, and the field
// then shows the new length. updatingGUI_ is handed on to applyTurn as well, so it shares the
// guard tested here.
void TopMenuCtrl::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (updatingGUI_) return;
    if (!lengthPicked()) {
        zoneSource_.didSelectRow(picker, row, component);
        return;
    }
    KVTimerInfo* t = selectedTimer();
    if (t == nullptr) return;
    TimerLengthWheel::applyTurn(picker, component, *t, 1, updatingGUI_);
    showTimerValue();
}
