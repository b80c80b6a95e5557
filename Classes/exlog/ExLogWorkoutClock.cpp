/*
 * Static helpers that run one timer slot of the preferences as the workout clock. They hold no
 * state of their own: the slot's start time tells whether the clock runs, 0 meaning stopped.
 */
#include "Classes/exlog/ExLogWorkoutClock.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/RunLoop.h"

int32_t ExLogWorkoutClock::dayKey(double dtPerformed) {
    // Logs without a date all share the one key.
    return dtPerformed != 0 ? WsUtils::hoursSince2000(dtPerformed) : kNoDateKey;
}

bool ExLogWorkoutClock::runs(const KVAppData& data) {
    const auto& t = data.prefsRef().timerInfo[kSlot];
    return t && t->tmStart != 0;
}

void ExLogWorkoutClock::start(KVAppData& data, KVTimerServices& timers, int32_t dayKey,
                              double start) {
    const auto& clock = data.prefsRef().timerInfo[kSlot];
    if (!clock) return;
    // A clock already running, whatever log it is tied to, is stopped before the slot takes the
    // new key and start.
    if (clock->tmStart != 0) timers.stopTimerAt(kSlot, fnd::mainLoop().now(), false);
    timers.setUpClock(kSlot, kSeconds);
    timers.setTimerVar(kSlot, 0, dayKey);
    // A start at 0 would mean now.
    timers.startTimer(kSlot, start != 0 ? start : fnd::mainLoop().now());
}

void ExLogWorkoutClock::stop(KVAppData& data, KVTimerServices& timers, double now) {
    const auto& clock = data.prefsRef().timerInfo[kSlot];
    if (!clock || clock->tmStart == 0) return;
    timers.stopTimerAt(kSlot, now, false);
    data.prefsSave();
}
