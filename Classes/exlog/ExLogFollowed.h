#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CDay;
class Exercise;
class Workout;

// What a log follows, as its opener finds it: the routine and the day of it the session walks,
// the schedule day it was started from, the exercise it opens to add, the place in the routine
// day's list it was opened at, and where the routines and the library are asked for what the
// log needs of them later.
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
    // An edit of the exercises can empty the routine's days; the routines then read it again as
    // a new routine. This reads it if so: the routine read again, null when it needed no reading.
    std::function<std::shared_ptr<Workout>()> rereadRoutine;
    // The exercise the library's details page and editor show; null for none.
    std::function<std::shared_ptr<Exercise>()> libraryExercise;

    // The routine read again, when it needed reading, becomes the one followed; true when so.
    bool followRereadRoutine();
    // The followed day of the routine; null outside a routine or past its days.
    std::shared_ptr<CDay> routineDay() const;
    std::shared_ptr<Exercise> libraryExerciseNow() const;
};
