/*
 * Builds the health-store services and forwards the application's health calls to them.
 * makeHealthSync has to run first: until then calls to the services do nothing and the last sync
 * time reads 0. The services reach back through callbacks that look up the model, the recorder and
 * the active screen when they run, so those objects may be made or replaced later.
 */
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/services/KVHKHeartRatePoll.h"
#include "Classes/services/KVHKMeasurementSync.h"
#include "Classes/services/KVHKSyncGuard.h"
#include "Classes/services/KVHKWorkoutTypes.h"
#include "Classes/services/KVHKWorkouts.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/NavigationController.h"

// The health store: permissions, the two-way measurement sync and the workout sync, which
// share one guard, and the watch's heart rate while a session is logged.

void MyApp::makeHealthSync() {
    // The guard is made first because the measurement sync is constructed from it.
    hkGuard_ = std::make_unique<KVHKSyncGuard>(config_.healthStore, *this);
    hkMsrSync_ = std::make_unique<KVHKMeasurementSync>(
        config_.healthStore, *hkGuard_, screenContext(), [this](int idn) { hkShowNewMsr(idn); });
    hkWorkouts_ = std::make_unique<KVHKWorkouts>(
        config_.healthStore, [this] { return kv_.get(); },
        [this](WMove& move) { hkWkTypeForWMove(move); });
    hkHrPoll_ = std::make_unique<KVHKHeartRatePoll>(
        config_.healthStore, screenContext(),
        [this]() -> const ELDay* {
            // The poll gets a day only while the exercise log is on top of the active stack and
            // its session's day is an ELDay; in other cases it gets null.
            auto* stack = activeStack();
            auto* log =
                dynamic_cast<ExLogMoveController*>(stack ? stack->topViewController() : nullptr);
            return log ? dynamic_cast<const ELDay*>(log->session().cday()) : nullptr;
        },
        KVHKHeartRatePoll::HrBuffers{
            [this] { return hrRecorder_ ? hrRecorder_->hrLastTime() : 0.0; },
            [this](fnd::AbsTime t) {
                if (hrRecorder_) hrRecorder_->setHrLastTime(t);
            },
            [this](std::vector<HrValue> values) { hrAddValues(values); }});
}

void MyApp::hkGetHrIfNeeded() {
    if (hkHrPoll_) hkHrPoll_->hkGetHrIfNeeded();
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
    // A refused begin ends the call before touch, so the guard is touched only after a sync has
    // run. hkWorkouts_ needs no test of its own, as makeHealthSync makes it along with the guard.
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
