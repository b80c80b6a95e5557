#pragma once

#include <memory>
#include <string>

#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/Workout.h"

// What is current in the routines, the schedule and the favourites during a run, held by the
// routines' openers. The screens that own a field set it; the openers forget the file-bound ones
// when the user file changes.
struct RoutinesState {
    KVWkFilter wkFilter;
    std::shared_ptr<Workout> workout;
    std::shared_ptr<Schedule> schedule;
    // The favourites group shown, of exercises and of routines (-1 every custom item).
    int exFavGrpIdn = 0;
    int wkFavGrpIdn = 0;
    // The home screen's entry to resume the last logged session.
    std::string lastWkNavData;
    double lastWkExitTime = 0;

    // Clears the routine filter's conditions; "my routines" stays as chosen.
    void clearFilter() {
        wkFilter.split = -1;
        wkFilter.equip = -1;
        wkFilter.dif = -1;
        wkFilter.extype = 0;
    }
    // Forgets what belongs to the user file being left: the current routine, the filter's
    // conditions and the entry to resume a session.
    void forgetFile() {
        workout.reset();
        clearFilter();
        lastWkNavData.clear();
        lastWkExitTime = 0;
    }
};
