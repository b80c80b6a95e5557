// The heart-rate zone picker of the log: zones of the heart-rate reserve or a custom range,
// kept with timer slot 4 of the preferences.
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/sensors/KVHRZonePicker.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVPrefsStruct.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"

void ExLogMoveController::hrGraphAction() {
    auto& slot = ctx_.data.prefsRef().timerInfo[4];
    if (!slot || updatingGUI_) return;
    if (picker_ && picker_->isActive()) pickerOK();
    if (isViewLoaded()) view().endEditing();
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    pickerSource_ = std::make_unique<ExLogPickerSource>();
    pickerSource_->data.initHrRange(slot->hrZone, slot->hrFrom, slot->hrTo);
    pickerSource_->selected = [this](int, int) { hrZoneChosen(); };
    auto setup = pickerSource_->pickerSetup();
    KVPickerSession::Actions actions;
    // Each choice is kept at once: OK and Cancel only close the picker.
    actions.type = [this](int segment) { hrZoneSwitch(segment); };
    KVPickerSessionBar bar;
    bar.buttons = KVPickers::kCancel | KVPickers::kOK | KVPickers::kType;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = {-170, 215, 165, 37};
    bar.frmOK = {263, 215, 50, 37};
    bar.frmType = {7, 215, 193, 37};
    bar.titlesType = {"hrTypeZone", "hrTypeRange", "×"};
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    picker_->beginPicker(nullptr, std::move(setup), std::move(actions), bar);
    ctx_.ui.pickers().sgmPickerType().setSelectedSegmentIndex(
        KVHRZonePicker::typeSegment(slot->hrZone));
    updatingGUI_ = was;
}

void ExLogMoveController::hrReloadZonePicker() {
    auto& slot = ctx_.data.prefsRef().timerInfo[4];
    if (!slot || !pickerSource_) return;
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    pickerSource_->data.initHrRange(slot->hrZone, slot->hrFrom, slot->hrTo);
    auto& pcr = ctx_.ui.pickers().pcr();
    pcr.reloadAllComponents();
    const auto& rows = pickerSource_->data.selected;
    for (size_t c = 0; c < rows.size(); ++c) pcr.selectRow(rows[c], static_cast<int>(c));
    updatingGUI_ = was;
}

void ExLogMoveController::hrZoneSwitch(int segment) {
    auto& slot = ctx_.data.prefsRef().timerInfo[4];
    if (!slot || updatingGUI_) return;
    KVHRZonePicker::switchTo(KVHRZonePicker::of(*slot), segment, session_->hrRest(),
                             session_->hrMax());
    if (segment == 2) {
        const bool was = updatingGUI_;
        updatingGUI_ = true;
        ctx_.ui.pickers().sgmPickerType().setSelectedSegmentIndex(0);
        updatingGUI_ = was;
    }
    hrReloadZonePicker();
    ctx_.data.prefsSave();
}

void ExLogMoveController::hrZoneChosen() {
    auto& slot = ctx_.data.prefsRef().timerInfo[4];
    if (!slot || updatingGUI_) return;
    const auto& pcr = ctx_.ui.pickers().pcr();
    const int32_t row2 = pcr.numberOfComponents() > 2 ? pcr.selectedRow(2) : 0;
    KVHRZonePicker::choose(KVHRZonePicker::of(*slot), pcr.selectedRow(0), row2);
    KVHRZonePicker::refreshBounds(KVHRZonePicker::of(*slot), session_->hrRest(), session_->hrMax());
    ctx_.data.prefsSave();
}
