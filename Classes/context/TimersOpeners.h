#pragma once

#include <memory>
#include <vector>

class KVMessageDelegate;
class TimerCircuitController;
class TimerController;
class WMove;
namespace ui {
class ViewController;
}

// The screens of the interval timers that other screens open.
class TimersOpeners {
  public:
    virtual ~TimersOpeners() = default;
    // The timer screen of slot 0 to 4; `always` shows it even when the preference keeps timers
    // small; `alwaysCanClose` lets it close while its stopwatch runs.
    virtual void showTimerInd(int slot, bool always, bool alwaysCanClose) = 0;
    // Presents the single-timer screen of slot 0 to 4 over `presenter`; `delegate` hears its
    // close and its edits (result 3). `units`: those of its GPS values. Answers the screen, which
    // takes the calories of the set (showCal).
    virtual std::shared_ptr<TimerController> presentTimer(ui::ViewController& presenter, int slot,
                                                          bool canClose, bool canPause, int units,
                                                          KVMessageDelegate* delegate) = 0;
    // Presents the circuit timer's set-up over `presenter` with copies of a circuit's moves;
    // `delegate` hears Start (result 3, the moves hold what was timed) and the close (1).
    virtual std::shared_ptr<TimerCircuitController> presentCircuit(
        ui::ViewController& presenter, std::vector<std::shared_ptr<WMove>> moves,
        KVMessageDelegate* delegate) = 0;
    // The calories burnt so far under the time of a timer screen presented by presentTimer.
    virtual void timerShowCal(TimerController& screen, double kcal) = 0;
};
