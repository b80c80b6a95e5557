#pragma once

#include <memory>

#include "Platform/ui/Control.h"

class NavBarTitleView;
namespace ui {
struct NavigationItem;
}

// The screens of routines, schedules and favourites that other screens open.
class RoutinesOpeners {
  public:
    virtual ~RoutinesOpeners() = default;
    virtual void showNewSchedule() = 0;

    virtual void showFavoriteWorkoutsInSameView(bool sameView) = 0;
    virtual void showWorkoutsInSameView(bool sameView) = 0;
    // The training log by dates.
    virtual void showWkHistory() = 0;

    // ---- The routine list's navigation bar: favourites, mine and all (tag 1) and, outside the
    // friend's file, an add button (tag 2) that starts a new routine.
    virtual std::shared_ptr<NavBarTitleView> wkSearchNavigationItem(
        ui::NavigationItem& item, int helpTopic, int index, const void* target,
        ui::Control::Action selectorSearch) = 0;

    // ---- Routines and favourites after an exercise changed.
    // Drops the routines' loaded days, so that they are read again with the exercise's values.
    virtual void wkClearDays() = 0;
    // Drops the cache of favourite exercises.
    virtual void invalidateFavExHeaders() = 0;
    // Links the current exercise to the favourites group.
    virtual void addExerciseToFavGrp(int groupIdn) = 0;
    // Opens the chooser of the current exercise's favourites groups.
    virtual void showExerciseFavs() = 0;
};
