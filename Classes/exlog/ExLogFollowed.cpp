#include "Classes/exlog/ExLogFollowed.h"

#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Workout.h"

bool ExLogFollowed::followRereadRoutine() {
    auto reread = rereadRoutine ? rereadRoutine() : nullptr;
    if (!reread) return false;
    routine = std::move(reread);
    return true;
}

std::shared_ptr<CDay> ExLogFollowed::routineDay() const {
    if (!routine || dayInd < 0 || dayInd >= static_cast<std::int64_t>(routine->days.size()))
        return nullptr;
    return routine->days[static_cast<size_t>(dayInd)];
}

std::shared_ptr<Exercise> ExLogFollowed::libraryExerciseNow() const {
    return libraryExercise ? libraryExercise() : nullptr;
}
