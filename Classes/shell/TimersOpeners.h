#pragma once

// The screens of the interval timers that other screens open.
class TimersOpeners {
  public:
    virtual ~TimersOpeners() = default;
    // The timer screen of slot 0 to 4; `always` shows it even when the preference keeps timers
    // small; `alwaysCanClose` lets it close while its stopwatch runs.
    virtual void showTimerInd(int slot, bool always, bool alwaysCanClose) = 0;
    // The circuit timer, which runs the log's circuit from its current position.
    virtual void showCircuitTimer() = 0;
};
