#pragma once

class WsTimerInfo;
namespace ui {
class PickerView;
}

// The timer-length wheel of the top bar and the all-timers screen: minutes, seconds in steps of
// `step` and laps.
class TimerLengthWheel {
  public:
    // A turn of `component` changes the timer at once: the laps' rows follow the new length, and
    // the seconds turn back to the length the timer keeps, as none is shorter than one step.
    // `updatingGUI` is the screen's flag, set while the wheel turns itself.
    static void applyTurn(ui::PickerView& picker, int component, WsTimerInfo& t, int step,
                          bool& updatingGUI);
};
