#include "Classes/services/KVHKMeasurementSync.h"
#include "Classes/services/KVHKSyncGuard.h"
#include "MyApp/MyApp.h"

// The health store: permissions and the two-way measurement sync.

void MyApp::makeHealthSync() {
    hkGuard_ = std::make_unique<KVHKSyncGuard>(config_.healthStore, *this);
    hkMsrSync_ = std::make_unique<KVHKMeasurementSync>(
        config_.healthStore, *hkGuard_, screenContext(), [this](int idn) { hkShowNewMsr(idn); });
}

void MyApp::hkRequestPermissions() {
    if (hkMsrSync_) hkMsrSync_->hkRequestPermissions();
}

void MyApp::hkSyncMeasurements() {
    if (hkMsrSync_) hkMsrSync_->hkSyncMeasurements();
}

void MyApp::shouldRequestHealthAuthorization(ui::Application&) {
    if (hkMsrSync_) hkMsrSync_->applicationShouldRequestHealthAuthorization();
}
