/*
 * Writes half-hour runs into the log as whole sessions and reads their calories back. Both methods
 * turn a count of days into a session date through ELDay::setDateTimeForDate, so storedKcal finds
 * what store wrote.
 */
#include "tests/support/screens/LoggedRuns.h"

#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"

namespace kvtest {

namespace {

constexpr double kDay = 86400;
constexpr int kRunning = 31;

double dateDaysBack(KVModel& kv, int daysBack) {
    ELDay key;
    key.setDateTimeForDate(kv.tdDate() - daysBack * kDay, 1);
    return key.date;
}

}  // namespace

bool LoggedRuns::store(KVModel& kv, std::initializer_list<int> daysBack) {
    const auto running = kv.exercises().exByIdn(kRunning, true);
    // Checked before the loop, so nothing is written when the exercise does not fit.
    if (!running || running->getExType() != Exercise::kTypeCardio) return false;
    for (const int back : daysBack) {
        ELDay day;
        day.setDateTimeForDate(kv.tdDate() - back * kDay, 1);
        day.tmStart = day.date + 3600 * 7;
        day.ttltm = 1800;
        // 25200 s after the day's date plus 1800 s gives 27000 s, or 7:30.
        day.tmEnd = day.tmStart + day.ttltm;
        day.moves.emplace();
        auto run = std::make_shared<WMove>(day.date, 1, running);
        run->ttltm = 1800;
        day.moves->push_back(run);
        // Stops at the first failure; the days stored before it stay.
        if (!kv.log().exlogELDayReplace(day)) return false;
    }
    return true;
}

double LoggedRuns::storedKcal(KVModel& kv, int daysBack) {
    const auto stored = kv.log().exlogELDay(dateDaysBack(kv, daysBack), nullptr);
    return stored ? stored->ttlcal : -1;
}

}  // namespace kvtest
