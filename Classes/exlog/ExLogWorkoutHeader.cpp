/*
 * Keeps a working copy of the workout's header between load, which fills it from the day, and
 * store, which writes back what differs and raises dirty. The workout clock's state is not held
 * here but read from its timer slot in the preferences, so the questions about the clock go there
 * each time. Start and total are the leading values: with a log date set, load and store derive
 * the end from them.
 */
#include "Classes/exlog/ExLogWorkoutHeader.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogPosition.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Platform/foundation/RunLoop.h"

void ExLogWorkoutHeader::load() {
    const auto& day = pos_.day();
    if (!day) return;
    title = day->title;
    if (auto* el = pos_.elDay()) {
        subtitle = el->subtitle;
        tmStart = el->tmStart != 0 ? el->tmStart : fnd::mainLoop().now();
        tmEnd = el->tmEnd;
        ttlTm = el->ttltm;
    }
    moveTimesToLogDate();
}

// The total wins over the end: whatever tmEnd held is replaced by start plus total. Code that sets
// a new end must therefore run calcTtlTm before the next store, as takeTimes does. Without a log
// date nothing here changes.
void ExLogWorkoutHeader::moveTimesToLogDate() {
    if (pos_.logDate() == 0) return;
    if (auto t = WsUtils::dateCopyTime(pos_.logDate(), tmStart, true)) tmStart = *t;
    if (ttlTm < 0) ttlTm = 0;
    tmEnd = tmStart + ttlTm;
}

void ExLogWorkoutHeader::store() {
    const auto& day = pos_.day();
    if (!day) return;
    // While this day's clock runs, the workout lasts what the clock shows, also before its
    // first tick.
    if (clockRunsForDay()) ttlTm = static_cast<int32_t>(elapsed());
    // Comes after the clock's total is taken, because the end is derived from that total.
    moveTimesToLogDate();
    if (day->title != title) {
        day->title = title;
        dirty = true;
    }
    if (auto* el = pos_.elDay()) {
        if (el->subtitle != subtitle) {
            el->subtitle = subtitle;
            dirty = true;
        }
        if (el->tmStart != tmStart || el->tmEnd != tmEnd || el->ttltm != ttlTm) {
            el->tmStart = tmStart;
            el->tmEnd = tmEnd;
            el->ttltm = ttlTm;
            dirty = true;
        }
        // The calories from before the reckoning are kept, so that a change in them alone also
        // marks the day dirty.
        const double ttlcal = el->ttlcal;
        // Shown as the store will reckon it once written.
        if (KVModel* kv = data_.kv()) calOther = kv->log().exlogReckonCopy(*el);
        if (el->ttlcal != ttlcal) dirty = true;
    }
}

// An end earlier than the start counts as the next day: 23:30 to 00:15 on one date gives -83700,
// plus 86400 makes 2700 seconds. Exactly 86400 stays a whole day, while 90000 wraps to 3600.
void ExLogWorkoutHeader::calcTtlTm() {
    double t = std::trunc(tmEnd - tmStart);
    if (t < 0) t += 86400;
    if (t > 86400) t = static_cast<double>(static_cast<int64_t>(t) % 86400);
    ttlTm = static_cast<int32_t>(t);
}

// ---------------------------------------------------------------- the workout clock

int32_t ExLogWorkoutHeader::dayKey() const {
    return ExLogWorkoutClock::dayKey(pos_.logDate());
}

bool ExLogWorkoutHeader::clockRuns() const {
    return ExLogWorkoutClock::runs(data_);
}

bool ExLogWorkoutHeader::clockRunsForDay() const {
    const auto& clock = data_.prefsRef().timerInfo[ExLogWorkoutClock::kSlot];
    // clockRuns must come first: it also makes sure the slot holds a timer before its variable is
    // read.
    return clockRuns() && clock->getVarAtInd(0) == dayKey();
}

double ExLogWorkoutHeader::elapsed() const {
    if (!clockRuns()) return ttlTm;
    // Counts from the working copy's start, not the slot's own; a start still ahead shows 0.
    return std::max(0.0, std::floor(fnd::mainLoop().now() - tmStart));
}

void ExLogWorkoutHeader::startClock() {
    ExLogWorkoutClock::start(data_, timers_, dayKey(), tmStart);
}

void ExLogWorkoutHeader::stopClock(double now) {
    ExLogWorkoutClock::stop(data_, timers_, now);
    // Only the total is set; the end follows at the next store, which keeps this total because the
    // clock no longer runs.
    ttlTm = static_cast<int32_t>(std::max(0.0, std::round(now - tmStart)));
    if (ttlTm > 86400) ttlTm %= 86400;
}

bool ExLogWorkoutHeader::startOrStopClock() {
    if (!clockRuns()) {
        startClock();
        return false;
    }
    // One reading of the time serves both timers, so that they end at the same moment.
    const double now = fnd::mainLoop().now();
    const auto& ex = data_.prefsRef().timerInfo[ExLogTimers::kExSlot];
    if (ex && ex->tmStart != 0 && ex->getVarAtInd(0) == dayKey())
        timers_.haltTimerAt(ExLogTimers::kExSlot, now);
    stopClock(now);
    return true;
}

bool ExLogWorkoutHeader::takeTimes(double start, double end) {
    if (clockRuns()) return false;
    tmStart = start;
    tmEnd = end;
    calcTtlTm();
    return true;
}

bool ExLogWorkoutHeader::restartRecentClock() {
    constexpr double kStartedWithin = 10800;
    constexpr double kEndedWithin = 3600;
    const double now = fnd::mainLoop().now();
    // Both limits must hold, in seconds: a workout begun two hours ago and ended 30 minutes ago
    // goes on, one ended 70 minutes ago (4200) does not.
    if (tmStart <= 0 || tmEnd <= 0 || std::fabs(now - tmStart) >= kStartedWithin ||
        std::fabs(now - tmEnd) >= kEndedWithin)
        return false;
    startClock();
    return true;
}

bool ExLogWorkoutHeader::takeUpClockLeftRunning() {
    constexpr int kSlot = ExLogWorkoutClock::kSlot;
    if (data_.prefsRef().timersLeftRunning[kSlot].empty() || clockRuns()) return false;
    // Another log's clock is left for it.
    KVTimerInfo left;
    left.fromString(data_.prefsRef().timersLeftRunning[kSlot]);
    if (left.getVarAtInd(0) != dayKey() || left.tmStart <= 0 ||
        left.tmStart > fnd::mainLoop().now())
        return false;
    timers_.takeLeftRunning(kSlot);
    // Must precede startClock, which starts the slot from tmStart; otherwise the clock would count
    // from the start that load set.
    tmStart = left.tmStart;
    startClock();
    return true;
}

void ExLogWorkoutHeader::takeUpExTimerLeftRunning() {
    constexpr int kExSlot = ExLogTimers::kExSlot;
    const auto& prefs = data_.prefsRef();
    const auto& ex = prefs.timerInfo[kExSlot];
    if (prefs.timersLeftRunning[kExSlot].empty() || !ex || ex->tmStart != 0) return;
    KVTimerInfo left;
    left.fromString(prefs.timersLeftRunning[kExSlot]);
    // Variable 1 is the move's index in the day. Its range is checked before the list is read with
    // it, and a timer whose length differs from the slot's present one is not resumed.
    const int32_t m = left.getVarAtInd(1);
    if (left.getVarAtInd(0) != dayKey() || m < 0 || m >= pos_.moveCount() ||
        (*pos_.day()->moves)[static_cast<size_t>(m)]->num <= 0 || left.seconds != ex->seconds)
        return;
    timers_.takeLeftRunning(kExSlot);
    timers_.resumeTimer(kExSlot, left);
}
