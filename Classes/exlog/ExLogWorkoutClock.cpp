#include "Classes/exlog/ExLogWorkoutClock.h"

#include "Classes/entities/WsUtils.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVPrefsStruct.h"
#include "Platform/foundation/RunLoop.h"

int32_t ExLogWorkoutClock::dayKey(double dtPerformed) {
    return dtPerformed != 0 ? WsUtils::hoursSince2000(dtPerformed) : kNoDateKey;
}

bool ExLogWorkoutClock::runs(KVAppData& data) {
    const auto& t = data.prefsRef().timerInfo[kSlot];
    return t && t->tmStart != 0;
}

void ExLogWorkoutClock::start(KVAppData& data, int32_t dayKey, double start) {
    auto& clock = data.prefsRef().timerInfo[kSlot];
    if (!clock) return;
    clock->snapToTime(fnd::mainLoop().now());
    clock->stopAtSnapTime();
    clock->showElapsed = false;
    clock->seconds = kSeconds;
    clock->repeat = 1;
    clock->setVar(dayKey, 0);
    clock->startAtTime(start);
    data.prefsSave();
}

void ExLogWorkoutClock::stop(KVAppData& data, double now) {
    auto& clock = data.prefsRef().timerInfo[kSlot];
    if (!clock || clock->tmStart == 0) return;
    clock->snapToTime(now);
    clock->stopAtSnapTime();
    data.prefsSave();
}
