#include "Classes/routines/WkLibrary.h"

#include <algorithm>

#include "Classes/context/KVAppState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Workout.h"

bool WkLibrary::wkHdrNameCompare(const std::shared_ptr<Workout>& a,
                                 const std::shared_ptr<Workout>& b) {
    return a->name < b->name;
}

void WkLibrary::reloadWkHeaders() {
    invalidateWkHeaders();
    reloadWkHeadersIfNeeded();
    sortWkHeaders();
}

bool WkLibrary::reloadWkHeadersIfNeeded() {
    if (state_.wkHeaders) return false;
    state_.wkHeaders.emplace();
    state_.wkHeaders->reserve(50);
    if (kv_) kv_->routines().wkListFiltered(state_.wkFilter, *state_.wkHeaders);
    return true;
}

void WkLibrary::invalidateWkHeaders() {
    state_.wkHeaders.reset();
}

void WkLibrary::sortWkHeaders() {
    if (state_.wkHeaders)
        std::stable_sort(state_.wkHeaders->begin(), state_.wkHeaders->end(), wkHdrNameCompare);
}

void WkLibrary::loadWorkoutIfNeeded(int idn) {
    if (state_.workout && state_.workout->idn == idn) return;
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
    if (!hdr || !kv_->routines().wkDelete(*hdr)) return false;
    // The data layer clears the slots of the days it had loaded; the others go here.
    kv_->routines().schUnlinkDeletedWkDays();
    if (state_.wkHeaders) {
        auto& list = *state_.wkHeaders;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [idn](const auto& wk) { return wk->idn == idn; }),
                   list.end());
    }
    if (state_.workout && state_.workout->idn == idn) state_.workout.reset();
    return true;
}
