/*
 * Writes the wheel's three rows into the timer, then reads the rows back from the timer and
 * corrects the wheel.
 */
#include "Classes/timers/TimerLengthWheel.h"

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/timers/TopMenuLogic.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Platform/ui/PickerView.h"

void TimerLengthWheel::applyTurn(ui::PickerView& picker, int component, WsTimerInfo& t, int step,
                                 bool& updatingGUI) {
    if (component != 2) {
        KVUpdatingGUI updating(updatingGUI);
        picker.reloadComponent(2);
    }
    TopMenuLogic::applyLength(t, picker.selectedRow(0), picker.selectedRow(1),
                              picker.selectedRow(2), step);
    const auto rows = TopMenuLogic::lengthRows(t, step);
    // Seconds that applyLength kept as chosen need no turn, so the wheel animates only when its
    // row differs.
    if (picker.selectedRow(1) != rows[1]) {
        KVUpdatingGUI updating(updatingGUI);
        picker.selectRow(rows[1], 1, true);
    }
}
