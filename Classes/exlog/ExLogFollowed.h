#pragma once

#include <cstdint>
#include <memory>

class CDay;
class Exercise;
class Workout;

// What a log follows, as its opener finds it: the routine and the day of it the session walks,
// the schedule day it was started from, the exercise it opens to add, and the place in the
// routine day's list it was opened at. What the log asks of the routines and the library later,
// it asks their openers by name (ExlogScreenOpeners).
struct ExLogFollowed {
    // Null outside a routine.
    std::shared_ptr<Workout> routine;
    std::int64_t dayInd = 0;
    std::int32_t sdUid = 0;
    // Null unless the log opens to add it.
    std::shared_ptr<Exercise> adding;
    std::int64_t listInd = 0;

    // A routine and the index of one of its days.
    struct RoutineDay {
        std::shared_ptr<Workout> routine;
        std::int64_t dayInd = 0;
    };

    // The followed day of the routine; null outside a routine or past its days.
    std::shared_ptr<CDay> routineDay() const;
};
