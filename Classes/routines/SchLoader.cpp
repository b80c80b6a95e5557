/*
 * Decides by comparing change counters whether the shared schedule is read again, only gets new
 * last dates or stays as it is. loadIfNeeded acts on the comparison and then notes the counters it
 * has caught up with; stale and datesStale make the same comparison without loading anything.
 */
#include "Classes/routines/SchLoader.h"

#include "Classes/context/RoutinesState.h"
#include "Classes/data/DataChanges.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Schedule.h"

namespace {

// One sum stands for both kinds of change, so it is compared for being different, not for which
// kind was written.
std::uint64_t routinesSeen(const KVModel& kv) {
    return kv.changes().generation(DataChange::Kind::Routines) +
           kv.changes().generation(DataChange::Kind::Schedule);
}

}  // namespace

void SchLoader::loadIfNeeded(RoutinesState& state, KVModel* kv, int firstWeekday) {
    if (!kv) return;
    auto& schedule = state.schedule;
    if (!schedule || routinesSeen(*kv) != routinesSeen_) {
        schedule = kv->routines().schLoad();
        // A failed load leaves the schedule null, which makes the next call load again whatever
        // the counters say.
        if (schedule) schedule->setFirstWeekday(firstWeekday);
    } else if (datesStale(kv)) {
        kv->routines().schLoadDates(*schedule);
    }
    // Taken after loading, which may tidy the stored schedule.
    routinesSeen_ = routinesSeen(*kv);
    logsSeen_ = kv->changes().generation(DataChange::Kind::Logs);
}

bool SchLoader::stale(const KVModel* kv) const {
    return !kv || routinesSeen(*kv) != routinesSeen_;
}

bool SchLoader::datesStale(const KVModel* kv) const {
    return kv && kv->changes().generation(DataChange::Kind::Logs) != logsSeen_;
}

void SchLoader::forget() {
    routinesSeen_ = kNever;
    logsSeen_ = kNever;
}
