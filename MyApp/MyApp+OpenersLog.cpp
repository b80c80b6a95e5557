/*
 * Keeps the loaded schedule in step with the user file by comparing the file's change counters
 * with those noted at the last load. A change of routines or schedule loads the schedule anew,
 * while a change of the logs alone reloads just its dates. forgetSchedule drops the noted counters
 * to bring about a full load next time.
 */
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "MyApp/MyApp.h"

namespace {

// One number stands for both counters: as long as they only go up, a change in either alters the
// sum.
std::uint64_t routinesSeen(const KVModel& kv) {
    return kv.changes().generation(DataChange::Kind::Routines) +
           kv.changes().generation(DataChange::Kind::Schedule);
}

}  // namespace

void MyApp::schLoadIfNeeded() {
    if (!kv_) return;
    auto& schedule = routinesOpeners_->state().schedule;
    if (!schedule || routinesSeen(*kv_) != schRoutinesSeen_) {
        schedule = kv_->routines().schLoad();
        if (schedule) schedule->setFirstWeekday(firstWeekday_);
    } else if (schDatesStale()) {
        kv_->routines().schLoadDates(*schedule);
    }
    // Taken after loading, which may tidy the stored schedule.
    schRoutinesSeen_ = routinesSeen(*kv_);
    schLogsSeen_ = kv_->changes().generation(DataChange::Kind::Logs);
}

bool MyApp::schStale() const {
    return !kv_ || routinesSeen(*kv_) != schRoutinesSeen_;
}

bool MyApp::schDatesStale() const {
    return kv_ && kv_->changes().generation(DataChange::Kind::Logs) != schLogsSeen_;
}

void MyApp::forgetSchedule() {
    // Set to a value meant to match no real counter, so that schLoadIfNeeded and schStale both see
    // a change.
    schRoutinesSeen_ = kNever;
    schLogsSeen_ = kNever;
}
