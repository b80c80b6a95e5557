/*
 * Keeps the shared current routine in `state_` in step with the routine store while routines are
 * loaded, saved, emptied of days or deleted. The model may be null, so each method checks it
 * before reaching for the store.
 */
#include "Classes/routines/WkLibrary.h"

#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Workout.h"

void WkLibrary::loadWorkoutIfNeeded(int idn) {
    if (state_.workout && state_.workout->idn == idn) return;
    // Without a model the current routine becomes null, so a routine with another id is not left
    // in its place.
    state_.workout = kv_ ? kv_->routines().wkByIdn(idn) : nullptr;
}

bool WkLibrary::saveWorkout(const std::shared_ptr<Workout>& wk) {
    state_.workout = wk;
    return kv_ && wk && kv_->routines().wkTmpSave(*wk);
}

void WkLibrary::wkClearDays() {
    if (state_.workout) state_.workout->days.clear();
    if (kv_) kv_->routines().wkHdrClearDays();
}

bool WkLibrary::reloadWkDaysIfNeeded() {
    if (!state_.workout || !state_.workout->days.empty() || !kv_) return false;
    if (auto loaded = kv_->routines().wkByIdn(state_.workout->idn)) state_.workout = loaded;
    return true;
}

bool WkLibrary::deleteWorkout(int idn) {
    if (!kv_) return false;
    std::shared_ptr<Workout> hdr = kv_->routines().wkHdrByIdn(idn);
    // The schedule is unlinked and the current routine dropped only once the store has confirmed
    // the deletion.
    if (!hdr || !kv_->routines().wkDelete(*hdr)) return false;
    // The data layer clears the slots of the days it had loaded; the others go here.
    kv_->routines().schUnlinkDeletedWkDays();
    if (state_.workout && state_.workout->idn == idn) state_.workout.reset();
    return true;
}
