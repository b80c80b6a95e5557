#pragma once

// The screens of routines, schedules and favourites that other screens open.
class RoutinesOpeners {
  public:
    virtual ~RoutinesOpeners() = default;
    virtual void showNewSchedule() = 0;

    virtual void showFavoriteWorkoutsInSameView(bool sameView) = 0;
    virtual void showWorkoutsInSameView(bool sameView) = 0;
    // The training log by dates.
    virtual void showWkHistory() = 0;
};
