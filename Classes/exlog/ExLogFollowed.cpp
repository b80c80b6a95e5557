/*
 * Looks the followed day up afresh on each call; a negative or too large index gives null.
 */
#include "Classes/exlog/ExLogFollowed.h"

#include "Classes/entities/CDay.h"
#include "Classes/entities/Workout.h"

std::shared_ptr<CDay> ExLogFollowed::routineDay() const {
    if (!routine || dayInd < 0 || dayInd >= static_cast<std::int64_t>(routine->days.size()))
        return nullptr;
    return routine->days[static_cast<size_t>(dayInd)];
}
