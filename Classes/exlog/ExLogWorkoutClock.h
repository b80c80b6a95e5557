#pragma once

#include <cstdint>

class KVAppData;
class KVTimerServices;

// The workout clock: timer slot 3 of the preferences, counting up from the workout's start and
// tied to one log by the day key in its variable 0. The log screen and the workout time editor
// start and stop it here.
class ExLogWorkoutClock {
  public:
    static constexpr int32_t kSlot = 3;
    // The day key of a log without a date.
    static constexpr int32_t kNoDateKey = 123;
    // Forty-eight hours: the clock never ends a workout by itself.
    static constexpr int32_t kSeconds = 172800;

    ExLogWorkoutClock() = delete;

    // The key that ties a timer to the log of that date: its hours since 2000.
    static int32_t dayKey(double dtPerformed);
    static bool runs(const KVAppData& data);
    // Starts the clock at `start` for the log of that day key on the timers' driver, whose
    // ticks its screens follow; the preferences are saved.
    static void start(KVAppData& data, KVTimerServices& timers, int32_t dayKey, double start);
    // Stops the clock at `now`; the preferences are saved. Nothing when it does not run.
    static void stop(KVAppData& data, KVTimerServices& timers, double now);
};
