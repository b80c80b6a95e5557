#pragma once

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/WeakLink.h"
#include "Platform/location/AuthorizationStatus.h"

namespace loc {

class LocationManagerDelegate;
class SimulatedLocationService;

// The program's side of the location service: what it wants (accuracy, background updates, no
// automatic pausing, the kind of activity), the permission it asks for, and updates started and
// stopped. Its delegate hears on the main loop. Main thread only.
class LocationManager {
  public:
    enum class ActivityType { Other, AutomotiveNavigation, Fitness, OtherNavigation };
    // Metres; the best the receiver can do.
    static constexpr double kAccuracyBest = -1;

    // The service of this computer (locationService()) unless a test gives its own.
    LocationManager();
    explicit LocationManager(SimulatedLocationService& service);
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    // Whether the person turned location services on, and what they allowed this program.
    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();

    LocationManagerDelegate* delegate() const { return delegate_.get(); }
    // Not owned; null stops the reports.
    void setDelegate(LocationManagerDelegate* delegate);

    double desiredAccuracy = kAccuracyBest;
    bool allowsBackgroundLocationUpdates = false;
    bool pausesLocationUpdatesAutomatically = true;
    ActivityType activityType = ActivityType::Other;

    // Asks the person once, while the status is not determined; the answer arrives through
    // the delegate.
    void requestAlwaysAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool updating() const { return updating_; }

  private:
    friend class SimulatedLocationService;

    SimulatedLocationService& service_;
    fnd::WeakLink<LocationManagerDelegate> delegate_;
    bool updating_ = false;
    fnd::Lifetime lifetime_;
};

}  // namespace loc
