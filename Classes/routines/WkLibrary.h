#pragma once

#include <memory>

class KVModel;
class Workout;
struct KVAppState;

// The routines every routine screen shares: the cached routine list (absent when another screen
// changed routines, so that the next screen reloads it), the current routine and its days.
class WkLibrary {
  public:
    // `kv` may be null while no user file is open: then nothing loads.
    WkLibrary(KVAppState& state, KVModel* kv) : state_(state), kv_(kv) {}

    // The list's order: plain byte comparison of the names, upper case before lower case.
    static bool wkHdrNameCompare(const std::shared_ptr<Workout>& a,
                                 const std::shared_ptr<Workout>& b);

    // Refills the list by the routine filter and sorts it.
    void reloadWkHeaders();
    // Fills the list when it was dropped (unsorted); true when it did.
    bool reloadWkHeadersIfNeeded();
    void invalidateWkHeaders();
    void sortWkHeaders();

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
    KVAppState& state_;
    KVModel* kv_;
};
