#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Exercise;
class Workout;

// What a log of a date follows, as its opener finds it: the routine and the day of it the
// session walks, the schedule day it was started from, the exercise it opens to add, and the
// place in the routine day's list it was opened at.
struct ExLogFollowed {
    // Null outside a routine.
    std::shared_ptr<Workout> routine;
    std::int64_t dayInd = 0;
    std::int32_t sdUid = 0;
    // Null unless the log opens to add it.
    std::shared_ptr<Exercise> adding;
    std::int64_t listInd = 0;

    // The routine owning a logged day, by the day's uid, taken up for the log with its day; none
    // when no routine owns it.
    struct RoutineDay {
        std::shared_ptr<Workout> routine;
        std::int64_t dayInd = 0;
    };
    std::function<std::optional<RoutineDay>(std::int32_t dayUid)> routineOfDayUid;
};
