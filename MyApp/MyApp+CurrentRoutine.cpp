#include "Classes/data/KVModel.h"
#include "MyApp/MyApp.h"

// The current routine that the routine, schedule and log screens share.

void MyApp::loadWorkoutIfNeeded(int wkIdn) {
    if (state_.workout && state_.workout->idn == wkIdn) return;
    state_.workout = kv_ ? kv_->wkByIdn(wkIdn) : nullptr;
}

bool MyApp::reloadWkDaysIfNeeded() {
    if (!state_.workout || !state_.workout->days.empty() || !kv_) return false;
    state_.workout = kv_->wkByIdn(state_.workout->idn);
    return true;
}
