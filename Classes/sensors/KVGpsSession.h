#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/entities/KVLocation.h"
#include "Classes/sensors/KVGpsFilter.h"
#include "Classes/sensors/KVGpsStore.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/location/LocationManagerDelegate.h"

namespace loc {
class SimulatedLocationService;
}

class GpsCombo;
class KVGpsSessionHost;

// GPS recording while the person has GPS connected: the one location manager and its permission,
// the point filter, "gps.db3" and the screens told of state and values on the main loop. GPS is
// connected while a manager exists, also while permission is still being asked for. Main thread.
class KVGpsSession final : public loc::LocationManagerDelegate {
  public:
    KVGpsSession(KVGpsSessionHost& host, loc::SimulatedLocationService& service,
                 std::filesystem::path documents, std::filesystem::path resources);
    ~KVGpsSession() override;
    KVGpsSession(const KVGpsSession&) = delete;
    KVGpsSession& operator=(const KVGpsSession&) = delete;

    void gpsOpenDb();
    void gpsCloseDb();
    // Makes the manager unless there is one, the device has no GPS, GPS is not offered or
    // location services are off.
    void createLocationManagerIfNeeded();
    // Starts recording, or asks for permission first; tells no screen (its caller redraws).
    void gpsConnect();
    // Stops recording, stores what waits and closes the store.
    void gpsDisconnect();
    bool gpsActive() const { return manager_ != nullptr; }
    loc::LocationManager* locationManager() const { return manager_.get(); }
    const std::optional<KVLocation>& gpsLocLast() const { return filter_.gpsLocLast(); }

    void gpsRoundNewVals();
    // The fixes the filter still holds back join the live track as at the end of a track, while
    // the recording goes on: a timed stretch of it ends whole.
    void gpsReleaseHeldFixes();
    void gpsSave();
    // The stored points of from <= t < to into the track.
    void gpsCombo(GpsCombo* track, double from, double to);
    void gpsNotifyStateChange();

    // Location services are on and the permission is not refused.
    bool canMonitor() const;
    bool servicesEnabled() const;

    const KVGpsFilter& filter() const { return filter_; }
    const KVGpsStore& store() const { return store_; }

    // loc::LocationManagerDelegate
    void didUpdateLocations(loc::LocationManager& manager,
                            const std::vector<loc::Location>& locations) override;
    void didChangeAuthorizationStatus(loc::LocationManager& manager,
                                      loc::AuthorizationStatus status) override;
    void didFailWithError(loc::LocationManager& manager, const std::string& error) override {}

  private:
    void startUpdates();
    void releaseManager();

    KVGpsSessionHost& host_;
    loc::SimulatedLocationService& service_;
    std::filesystem::path documents_, resources_;
    std::unique_ptr<loc::LocationManager> manager_;
    // Made at the first connect and kept: it hears the permission and location services change
    // also while nothing records, so that the screens never show a state that has passed.
    std::unique_ptr<loc::LocationManager> watch_;
    KVGpsFilter filter_;
    KVGpsStore store_;
    fnd::Lifetime lifetime_;
};
