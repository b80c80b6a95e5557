#pragma once

#include <memory>

class KVModel;
class Workout;
struct RoutinesState;

// The current routine every routine screen shares and its days; the routine list is the data
// layer's (RoutineStore::wkList), which follows every change of the user file.
class WkLibrary {
  public:
    // `kv` may be null while no user file is open: then nothing loads.
    WkLibrary(RoutinesState& state, KVModel* kv) : state_(state), kv_(kv) {}

    // Keeps the current routine when it has this id, else loads the routine in full.
    void loadWorkoutIfNeeded(int idn);
    // Writes the routine into the edit copy and makes it the current routine.
    bool saveWorkout(const std::shared_ptr<Workout>& wk);
    // Drops the loaded days of the current routine and of the cached headers, to be reread.
    void wkClearDays();
    // Reloads the current routine when its days were dropped; true when it did.
    bool reloadWkDaysIfNeeded();

    // Deletes a stored routine with its links; the schedule loses every session of its days,
    // also of days that were never loaded. On failure the routine stays listed and cached.
    bool deleteWorkout(int idn);

  private:
    RoutinesState& state_;
    KVModel* kv_;
};
