#pragma once

#include <cstdint>

#include "Classes/context/KVScreenContext.h"

class KVTimerInfo;

// What the controls of a user timer (slots 0 to 2) do, once for the top bar and the timer
// screens: start, stop, a lap 15 s shorter or longer, the next lap, pause, volume and which time
// the timer shows. Each acts on the preferences' record at the main loop's time and keeps the
// pending notifications in step with it.
class KVTimerControls {
  public:
    static constexpr std::int32_t kStepSeconds = 15;

    explicit KVTimerControls(const KVScreenContext& context) : ctx_(context) {}

    // Null for a slot without a record.
    KVTimerInfo* timer(int slot) const;
    // Starts a stopped timer with its notification text; false when it runs already. The top
    // bar asks for the notification permission first; the all-timers screen does not.
    bool start(int slot, bool askPermission = true);
    // False when the timer was not running.
    bool stop(int slot);
    // The running lap 15 s shorter; a lap with no more than 15 s left (or one of 15 s or less)
    // stops the timer instead. False when it did nothing (a stopped timer).
    bool minus(int slot);
    bool plus(int slot);
    // The next lap; on the last lap (or of a one-lap timer) the timer stops.
    bool skip(int slot);
    // Pauses or resumes; the watch hears the new state unless `tellWatch` is off.
    bool pause(int slot, bool tellWatch = true);
    // Step 0 (silent) to 3 of the timer's volume.
    void setVolumeStep(int slot, int step);
    void setShowElapsed(int slot, bool elapsed);

    // The stored volume of step 0 to 3 (its sound level is the step).
    static double volumeOfStep(int step) { return (step + 0.99) / 3.99; }

  private:
    KVTimerInfo* running(int slot) const;

    KVScreenContext ctx_;
};
