#include "Classes/exlog/ExLogDayTimers.h"

#include <algorithm>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogPosition.h"
#include "Classes/exlog/ExLogSaver.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Classes/exlog/ExLogWorkoutHeader.h"
#include "Platform/foundation/RunLoop.h"

int32_t ExLogDayTimers::logHourKey() const {
    return ExLogWorkoutClock::dayKey(pos_.logDate());
}

void ExLogDayTimers::haltAndUnbind() {
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    const int32_t key = logHourKey();
    for (int32_t slot : {0, 1}) {
        const auto& t = timers[static_cast<size_t>(slot)];
        if (t && t->getVarAtInd(0) == key) {
            saver_.tmLastSaved = 0;
            ctx_.timers.haltTimerAt(slot, fnd::mainLoop().now());
            ctx_.timers.unbindTimer(slot);
        }
    }
}

std::shared_ptr<WMove> ExLogDayTimers::haltExTimerOfOtherMove(double now) {
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    if (const auto& ex = timers[0]; ex && ex->tmStart != 0 && ex->getVarAtInd(0) == logHourKey()) {
        const int32_t other = ex->getVarAtInd(1);
        if (other >= 0 && other < pos_.moveCount() && other != pos_.moveInd()) {
            const auto& m = (*pos_.day()->moves)[static_cast<size_t>(other)];
            saver_.tmLastSaved = 0;
            ctx_.timers.haltTimerAt(0, now);
            ctx_.timers.unbindTimer(0);
            return m;
        }
    }
    return nullptr;
}

void ExLogDayTimers::followRemovedSet(int64_t i) {
    // Timers of this log bound to a set of the shown moves follow it.
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    for (int32_t slot : {0, 1}) {
        const auto& t = timers[static_cast<size_t>(slot)];
        if (!t || t->getVarAtInd(0) != logHourKey()) continue;
        const int32_t timerMove = t->getVarAtInd(1), timerSet = t->getVarAtInd(2);
        bool shown = false;
        for (const auto& m : pos_.shownMoves())
            shown = shown || (timerMove >= 0 && timerMove < pos_.moveCount() &&
                              (*pos_.day()->moves)[static_cast<size_t>(timerMove)] == m);
        if (!shown || timerSet < 0 || timerSet < i) continue;
        if (timerSet == i) {
            if (t->tmStart != 0) ctx_.timers.haltTimerAt(slot, fnd::mainLoop().now());
        } else {
            ctx_.timers.setTimerVar(slot, 2, timerSet - 1);
        }
    }
}

void ExLogDayTimers::haltOnMoves(const std::vector<int64_t>& gone) {
    // This log's exercise and rest timers bound to a deleted move stop.
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    for (int32_t slot : {0, 1}) {
        const auto& t = timers[static_cast<size_t>(slot)];
        if (!t || t->tmStart == 0 || t->getVarAtInd(0) != logHourKey()) continue;
        if (std::find(gone.begin(), gone.end(), t->getVarAtInd(1)) == gone.end()) continue;
        ctx_.timers.haltTimerAt(slot, fnd::mainLoop().now());
    }
}

void ExLogDayTimers::stopTimersOfThisDay() {
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    for (int32_t slot : {3, 1, 0}) {
        const auto& t = timers[static_cast<size_t>(slot)];
        if (t && t->getVarAtInd(0) == logHourKey() && t->tmStart != 0)
            ctx_.timers.haltTimerAt(slot, fnd::mainLoop().now());
    }
}

void ExLogDayTimers::finishAt(double t) {
    if (wkHeader_.clockRuns()) {
        wkHeader_.stopClock(t);
        wkHeader_.dirty = true;
    }
    const auto& slots = ctx_.data.prefsRef().timerInfo;
    for (int32_t slot : {0, 1}) {
        const auto& timer = slots[static_cast<size_t>(slot)];
        if (!timer || timer->tmStart == 0 || timer->getVarAtInd(0) != logHourKey()) continue;
        saver_.tmLastSaved = 0;
        ctx_.timers.stopTimerAt(slot, t, true);
        ctx_.timers.unbindTimer(slot);
    }
}

void ExLogDayTimers::endHeartRate() {
    const double now = fnd::mainLoop().now();
    if (ctx_.sensors.hrLastVal() != 0) {
        // As the person's own disconnect: a strap left connected would go on recording and
        // sounding the zone beeps after the workout, and would not be taken up again by itself.
        ctx_.sensors.setHrUserDisconnect(true);
        ctx_.sensors.setHrLastDisconnect(now);
        ctx_.sensors.hrDisconnectByUser();
    }
    // The clock, and with it the zone beeps, stops here: a strap takes a moment to let go, and a
    // rate from the watch has no connection to end.
    if (const auto& hr = ctx_.data.prefsRef().timerInfo[4]; hr && hr->tmStart != 0)
        ctx_.timers.stopTimerAt(4, now, false);
}
