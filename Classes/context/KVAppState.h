#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/Workout.h"

namespace ui {
class ViewController;
}

// The selections and caches the screens share during a run: what is current in the routines and
// the histories, and the last choices of their views (the exercise library's are ExlibState). The
// screens that own a field set it; the application object clears the file-bound ones when the user
// file changes.
struct KVAppState {
    // Every favourite exercise with its links; nullopt when dropped, to be loaded again.
    std::optional<std::vector<std::shared_ptr<ExerciseHdr>>> favExHeaders;

    // Routines, schedule and favourites.
    KVWkFilter wkFilter;
    std::shared_ptr<Workout> workout;
    std::shared_ptr<Schedule> schedule;
    // The routine list; absent when it must be reloaded before it is shown.
    std::optional<std::vector<std::shared_ptr<Workout>>> wkHeaders;
    // Every favourite routine with its links; nullopt when dropped, to be loaded again.
    std::optional<std::vector<std::shared_ptr<Workout>>> favWkHeaders;
    int exFavGrpIdn = 0;
    int wkFavGrpIdn = 0;

    // The home screen's entry to resume the last logged session.
    std::string lastWkNavData;
    double lastWkExitTime = 0;

    // The schedule day's uid plus the session index of the log being started from a schedule.
    std::uint32_t sdUid = 0;
};
