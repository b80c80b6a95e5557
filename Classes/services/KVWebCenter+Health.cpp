/*
 * Builds the health-store helpers and forwards the application's calls to them. A call that needs
 * a helper does nothing, or answers 0, until makeHealthSync has run. Results come back through
 * callbacks, which look up the open user file and the top screen at the moment they run.
 */
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVHKMsrScreen.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVWatchLogScreen.h"
#include "Classes/entities/ELDay.h"
#include "Classes/services/KVHKMeasurementSync.h"
#include "Classes/services/KVHKSyncGuard.h"
#include "Classes/services/KVHKWorkoutTypes.h"
#include "Classes/services/KVHKWorkouts.h"
#include "Classes/services/KVWebCenter.h"
#include "Platform/ui/NavigationController.h"

// The health store: permissions, the two-way measurement sync and the workout sync, which
// share one guard, and the watch's heart rate while a session is logged.

void KVWebCenter::makeHealthSync(KVHKHeartRatePoll::HrBuffers hrBuffers) {
    // The guard comes first, because the measurement sync's constructor is handed the object it
    // points to.
    hkGuard_ = std::make_unique<KVHKSyncGuard>(healthStore_, ctx_.data);
    hkMsrSync_ = std::make_unique<KVHKMeasurementSync>(healthStore_, *hkGuard_, ctx_,
                                                       [this](int idn) { hkShowNewMsr(idn); });
    // The model is asked for at each call instead of being captured, since it can be null.
    hkWorkouts_ = std::make_unique<KVHKWorkouts>(
        healthStore_, [this] { return ctx_.data.kv(); },
        [this](WMove& move) { hkWkTypeForWMove(move); });
    hkHrPoll_ = std::make_unique<KVHKHeartRatePoll>(
        healthStore_, ctx_,
        [this]() -> const ELDay* {
            // Null unless the watch log is on top and its day is an ELDay.
            auto* log = dynamic_cast<KVWatchLogScreen*>(topOfActiveStack());
            return log ? dynamic_cast<const ELDay*>(log->cday().get()) : nullptr;
        },
        std::move(hrBuffers));
}

// Null without an active stack; the callers' dynamic_cast passes null through, so they need no
// check of their own.
ui::ViewController* KVWebCenter::topOfActiveStack() const {
    auto* stack = host_.activeStack();
    return stack != nullptr ? stack->topViewController() : nullptr;
}

void KVWebCenter::hkShowNewMsr(int idn) {
    if (auto* screen = dynamic_cast<KVHKMsrScreen*>(topOfActiveStack())) screen->hkShowNewMsr(idn);
}

void KVWebCenter::hkGetHrIfNeeded() {
    if (hkHrPoll_) hkHrPoll_->hkGetHrIfNeeded();
}

void KVWebCenter::hkRequestPermissions() {
    if (hkMsrSync_) hkMsrSync_->hkRequestPermissions();
}

void KVWebCenter::hkSyncMeasurements() {
    if (hkMsrSync_) hkMsrSync_->hkSyncMeasurements();
}

void KVWebCenter::hkCacheWorkouts() {
    if (hkWorkouts_) hkWorkouts_->reloadHKCacheAndSync(false);
}

void KVWebCenter::hkSyncWorkouts() {
    // When begin() refuses, neither the sync nor touch() runs.
    if (!hkGuard_ || !hkGuard_->begin()) return;
    hkWorkouts_->sync();
    hkGuard_->touch();
}

// Needs no helper, only an open model; without one the move stays as it is.
void KVWebCenter::hkWkTypeForWMove(WMove& move) {
    if (KVModel* kv = ctx_.data.kv()) KVHKWorkoutTypes::hkWkTypeForWMove(*kv, move);
}

fnd::AbsTime KVWebCenter::hkLastSynced() const {
    return hkGuard_ ? hkGuard_->hkLastSynced() : 0;
}

void KVWebCenter::shouldRequestHealthAuthorization() {
    if (hkMsrSync_) hkMsrSync_->applicationShouldRequestHealthAuthorization();
}
