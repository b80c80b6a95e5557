/*
 * Works on two sets of times, the committed pair and the values being edited, and moves data
 * between them in one direction at a time. initTmpWkData copies committed to edited, pickerChanged
 * alters only the edited set, and saveTmpWkData writes it back. The running clock takes the same
 * way: tick and startStop derive a length from elapsedAt, put it into tmWkTtlMin and commit
 * through saveTmpWkData.
 */
#include "Classes/exlog/WkTimeEditLogic.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogWorkoutClock.h"

namespace {

constexpr double kWkTimeEditDay = 86400;

// Whole seconds within a day: a negative span ends on the next day.
double wkTimeEditWithinDay(double seconds) {
    // A start at 23:30 and an end at 00:15 of the same date give -83700, which becomes 2700, or 45
    // minutes. Only one day is added, so a span below minus one day would stay negative.
    if (seconds < 0) seconds += kWkTimeEditDay;
    // Exactly 86400 passes unchanged, so a full day does not collapse to 0.
    if (seconds > kWkTimeEditDay) seconds = std::fmod(seconds, kWkTimeEditDay);
    return seconds;
}

}  // namespace

WkTimeEditLogic::WkTimeEditLogic(KVAppData& data, KVTimerServices& timers, double dtPerformed,
                                 double wkStart, double wkEnd)
    : data_(data), timers_(timers), dtPerformed_(dtPerformed), wkStart_(wkStart), wkEnd_(wkEnd) {
    initTmpWkData();
}

void WkTimeEditLogic::calcWkTtlTm() {
    tmWkTtlMin = static_cast<int32_t>(wkTimeEditWithinDay(std::trunc(tmWkEnd - tmWkStart)));
}

void WkTimeEditLogic::initTmpWkData() {
    tmWkStart = wkStart_;
    tmWkEnd = wkEnd_;
    calcWkTtlTm();
}

// The start has to move first, because the end is rebuilt from it and the length. An end past
// midnight therefore lands on the day after the log's day. A dtPerformed_ of 0 means no day is
// given.
void WkTimeEditLogic::saveTmpWkData() {
    const auto day = dtPerformed_ != 0 ? std::optional<double>(dtPerformed_) : std::nullopt;
    if (auto start = WsUtils::dateCopyTime(day, tmWkStart, false)) tmWkStart = *start;
    tmWkEnd = tmWkStart + tmWkTtlMin;
    wkStart_ = tmWkStart;
    wkEnd_ = tmWkEnd;
}

WkTimeEditLogic::Field WkTimeEditLogic::pickerChanged(Field picked, double value,
                                                      bool hasEndField) {
    switch (picked) {
        case Field::Start:
            tmWkStart = value;
            // Without an end field the length is the value the user sees, so it is kept and the
            // end shifts along unseen. Nothing visible was computed, hence None.
            if (!hasEndField) {
                tmWkEnd = tmWkStart + tmWkTtlMin;
                return Field::None;
            }
            calcWkTtlTm();
            return Field::Length;
        case Field::End:
            tmWkEnd = value;
            calcWkTtlTm();
            return Field::Length;
        case Field::Length:
            // The clamp keeps the end from falling before the start or more than a day after it.
            tmWkTtlMin = static_cast<int32_t>(std::clamp(std::trunc(value), 0.0, kWkTimeEditDay));
            tmWkEnd = tmWkStart + tmWkTtlMin;
            return Field::End;
        case Field::None:
            break;
    }
    return Field::None;
}

double WkTimeEditLogic::nowOnLogDay(double now) const {
    const auto day = dtPerformed_ != 0 ? std::optional<double>(dtPerformed_) : std::nullopt;
    return WsUtils::dateCopyTime(day, now, false).value_or(now);
}

bool WkTimeEditLogic::clockRuns() const {
    return ExLogWorkoutClock::runs(data_);
}

bool WkTimeEditLogic::startStop(double now) {
    if (!clockRuns()) {
        ExLogWorkoutClock::start(data_, timers_, ExLogWorkoutClock::dayKey(dtPerformed_), wkStart_);
        return false;
    }
    // Without a tick since the last full second the clock's time would be lost.
    tmWkTtlMin = static_cast<int32_t>(std::floor(elapsedAt(now) / 60) * 60);
    saveTmpWkData();
    ExLogWorkoutClock::stop(data_, timers_, now);
    return true;
}

std::optional<double> WkTimeEditLogic::tick(const WsTimerInfo& timer, double now) {
    const auto& clock = data_.prefsRef().timerInfo[ExLogWorkoutClock::kSlot];
    // The timer is matched by address, so another timer's snap is ignored even if its values are
    // equal.
    if (!clock || clock.get() != &timer || timer.tmStart == 0) return std::nullopt;
    // The driver snaps twice a second; the clock moves once.
    const double remains = timer.snapRemains();
    // Of the two snaps in a second, the one with a fraction below one half passes: 12.3 goes on,
    // 12.8 is dropped.
    if (remains - std::floor(remains) >= 0.5) return std::nullopt;
    const double elapsed = elapsedAt(now);
    tmWkTtlMin = static_cast<int32_t>(std::floor(elapsed / 60) * 60);
    saveTmpWkData();
    // The caller gets the seconds for display while the commit holds whole minutes: at 125 it
    // returns 125 but stores 120.
    return elapsed;
}

double WkTimeEditLogic::elapsedAt(double now) const {
    const auto day = dtPerformed_ != 0 ? std::optional<double>(dtPerformed_) : std::nullopt;
    const double onDay = WsUtils::dateCopyTime(day, now, true).value_or(now);
    // Now is placed on the log's day first, so after midnight the difference turns negative. A
    // start at 23:50 seen at 00:10 gives -85200, wrapped to 1200.
    return wkTimeEditWithinDay(std::round(onDay - tmWkStart));
}
