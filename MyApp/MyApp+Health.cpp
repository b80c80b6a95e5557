#include "Classes/data/KVModel.h"
#include "Classes/services/KVHKMeasurementSync.h"
#include "Classes/services/KVHKSyncGuard.h"
#include "Classes/services/KVHKWorkoutTypes.h"
#include "Classes/services/KVHKWorkouts.h"
#include "MyApp/MyApp.h"

// The health store: permissions, the two-way measurement sync and the workout sync, which
// share one guard.

void MyApp::makeHealthSync() {
    hkGuard_ = std::make_unique<KVHKSyncGuard>(config_.healthStore, *this);
    hkMsrSync_ = std::make_unique<KVHKMeasurementSync>(
        config_.healthStore, *hkGuard_, screenContext(), [this](int idn) { hkShowNewMsr(idn); });
    hkWorkouts_ = std::make_unique<KVHKWorkouts>(
        config_.healthStore, [this] { return kv_.get(); },
        [this](WMove& move) { hkWkTypeForWMove(move); });
}

void MyApp::hkRequestPermissions() {
    if (hkMsrSync_) hkMsrSync_->hkRequestPermissions();
}

void MyApp::hkSyncMeasurements() {
    if (hkMsrSync_) hkMsrSync_->hkSyncMeasurements();
}

void MyApp::hkCacheWorkouts() {
    if (hkWorkouts_) hkWorkouts_->reloadHKCacheAndSync(false);
}

void MyApp::hkSyncWorkouts() {
    if (!hkGuard_ || !hkGuard_->begin()) return;
    hkWorkouts_->sync();
    hkGuard_->touch();
}

void MyApp::hkWkTypeForWMove(WMove& move) {
    if (kv_) KVHKWorkoutTypes::hkWkTypeForWMove(*kv_, move);
}

fnd::AbsTime MyApp::hkLastSynced() const {
    return hkGuard_ ? hkGuard_->hkLastSynced() : 0;
}

void MyApp::shouldRequestHealthAuthorization(ui::Application&) {
    if (hkMsrSync_) hkMsrSync_->applicationShouldRequestHealthAuthorization();
}
