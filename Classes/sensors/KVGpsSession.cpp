/*
 * Carries a GPS recording from the location service to the store and the screens. Fixes arrive in
 * didUpdateLocations(), pass through the filter, which also feeds the host's live track, and wait
 * there until a save is due. Two managers share this delegate: `watch_` stays to report permission
 * changes, while `manager_` exists only when recording is wanted and possible. gpsConnect() opens
 * the store and starts or asks for permission; gpsDisconnect() stops the fixes, flushes the filter
 * and closes the store. Notices to the screens are posted to the main loop.
 */
#include "Classes/sensors/KVGpsSession.h"

#include "Classes/entities/GpsCombo.h"
#include "Classes/sensors/KVGpsSessionHost.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/location/LocationManager.h"
#include "Platform/location/SimulatedLocationService.h"

KVGpsSession::KVGpsSession(KVGpsSessionHost& host, loc::SimulatedLocationService& service,
                           std::filesystem::path documents, std::filesystem::path resources)
    : host_(host),
      service_(service),
      documents_(std::move(documents)),
      resources_(std::move(resources)) {}

KVGpsSession::~KVGpsSession() {
    // The manager goes first, so that no fix arrives during the flush. The live track is passed as
    // null from here on, which keeps the destructor from calling the host.
    releaseManager();
    // What waits is stored, so that stopping the program loses no part of the track.
    filter_.finishTrack(nullptr);
    if (!filter_.gpsValsToSave().empty() && !store_.isOpen()) gpsOpenDb();
    store_.gpsSave(filter_.gpsValsToSave(), nullptr);
    store_.gpsCloseDb();
}

void KVGpsSession::gpsOpenDb() {
    store_.gpsOpenDb(documents_, resources_);
}

void KVGpsSession::gpsCloseDb() {
    store_.gpsCloseDb();
}

bool KVGpsSession::servicesEnabled() const {
    return service_.servicesEnabled();
}

// An undecided permission counts as possible; otherwise connect would stay hidden and gpsConnect()
// could never ask for it.
bool KVGpsSession::canMonitor() const {
    const auto status = service_.status();
    return service_.servicesEnabled() && status != loc::AuthorizationStatus::Restricted &&
           status != loc::AuthorizationStatus::Denied;
}

// Does nothing when a manager exists, and may leave `manager_` null, so callers test it
// afterwards.
void KVGpsSession::createLocationManagerIfNeeded() {
    if (manager_ || !host_.devGPS() || !host_.gpsOn() || !service_.servicesEnabled()) return;
    manager_ = std::make_unique<loc::LocationManager>(service_);
    manager_->setDelegate(this);
    manager_->desiredAccuracy = loc::LocationManager::kAccuracyBest;
    manager_->allowsBackgroundLocationUpdates = true;
    manager_->pausesLocationUpdatesAutomatically = false;
    manager_->activityType = loc::LocationManager::ActivityType::Fitness;
}

// `manager_` must exist. The filter takes the present time as the connection time and so refuses
// fixes from before it, such as a cached last position.
void KVGpsSession::startUpdates() {
    manager_->startUpdatingLocation();
    filter_.startUpdates(fnd::mainLoop().now());
}

void KVGpsSession::releaseManager() {
    if (!manager_) return;
    // The delegate is cleared before stopping, so that no callback reaches the session while the
    // manager is taken down.
    manager_->setDelegate(nullptr);
    manager_->stopUpdatingLocation();
    manager_.reset();
}

void KVGpsSession::gpsConnect() {
    if (!watch_) {
        watch_ = std::make_unique<loc::LocationManager>(service_);
        watch_->setDelegate(this);
    }
    if (!store_.isOpen()) gpsOpenDb();
    createLocationManagerIfNeeded();
    if (!manager_) return;
    switch (service_.status()) {
        case loc::AuthorizationStatus::AuthorizedAlways:
        case loc::AuthorizationStatus::AuthorizedWhenInUse:
            startUpdates();
            break;
        case loc::AuthorizationStatus::Restricted:
        case loc::AuthorizationStatus::Denied:
            releaseManager();
            break;
        case loc::AuthorizationStatus::NotDetermined:
            // Nothing starts yet: the answer comes to didChangeAuthorizationStatus(), which starts
            // the updates if it is a yes.
            manager_->requestAlwaysAuthorization();
            break;
    }
}

void KVGpsSession::gpsDisconnect() {
    releaseManager();
    // Order matters: finishing the track adds the last points to those waiting, the save takes
    // them, and only then is the store closed.
    filter_.finishTrack(host_.gpsComboToGraph());
    if (!filter_.gpsValsToSave().empty()) gpsSave();
    gpsCloseDb();
    filter_.setGpsLastConnected(0);
    gpsNotifyStateChange();
}

void KVGpsSession::didChangeAuthorizationStatus(loc::LocationManager& manager,
                                                loc::AuthorizationStatus status) {
    // Once `manager_` exists it reports the same change itself, so the watcher's report is dropped
    // and the screens are not told twice.
    if (&manager == watch_.get()) {
        // Only what the screens show changes: recording starts only when the person asks.
        if (!manager_) gpsNotifyStateChange();
        return;
    }
    if (loc::isAuthorized(status)) {
        createLocationManagerIfNeeded();
        if (manager_) startUpdates();
    } else if (status != loc::AuthorizationStatus::NotDetermined) {
        releaseManager();
    }
    gpsNotifyStateChange();
}

void KVGpsSession::didUpdateLocations(loc::LocationManager&,
                                      const std::vector<loc::Location>& locations) {
    std::vector<KVLocation> fixes;
    fixes.reserve(locations.size());
    for (const auto& l : locations)
        fixes.emplace_back(l.timestamp, l.latitude, l.longitude, l.altitude, l.horizontalAccuracy,
                           l.verticalAccuracy, l.speed);
    // Set on every delivery, so a change of move applies from the next fixes on.
    filter_.setTopSpeed(host_.gpsTopSpeed());
    const bool accepted =
        filter_.didUpdateLocations(fixes, host_.gpsAcH(), host_.gpsAcV(), host_.gpsComboToGraph());
    // Checked even when no fix was accepted, since waiting points grow old regardless: one from
    // 100 is due at 106.
    if (filter_.saveDue(fnd::mainLoop().now())) gpsSave();
    if (!accepted) return;
    // The session may be gone by the time the posted call runs; the token then has expired and
    // neither `this` nor the host is touched.
    fnd::mainLoop().post([this, alive = lifetime_.token()] {
        if (!alive.expired()) host_.gpsValueNotifyScreens();
    });
}

void KVGpsSession::gpsRoundNewVals() {
    filter_.gpsRoundNewVals(host_.gpsComboToGraph());
}

void KVGpsSession::gpsReleaseHeldFixes() {
    // Empties the filter's window into the waiting points and the live track while the manager
    // keeps running; storing them is left to a later save.
    filter_.finishTrack(host_.gpsComboToGraph());
}

void KVGpsSession::gpsSave() {
    store_.gpsSave(filter_.gpsValsToSave(), host_.gpsComboToGraph());
}

void KVGpsSession::gpsCombo(GpsCombo* track, double from, double to) {
    // A log taken up again after a kill reads its track before GPS is connected, if ever.
    if (!store_.isOpen()) gpsOpenDb();
    store_.gpsCombo(track, from, to);
}

void KVGpsSession::gpsNotifyStateChange() {
    fnd::mainLoop().post([this, alive = lifetime_.token()] {
        if (!alive.expired()) host_.gpsStateNotifyScreens();
    });
}
