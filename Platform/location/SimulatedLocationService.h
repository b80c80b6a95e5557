#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/location/AuthorizationStatus.h"
#include "Platform/location/Location.h"

namespace loc {

class LocationManager;

// The location service of this computer's stand-in phone, and the world that feeds it. Tests
// and the device feed set what the person chose (location services on or off, what they
// answer when asked for permission, or the permission itself), and deliver fixes or failures.
// Managers hear through their delegates, each report as work posted to the main loop. Main
// thread only.
class SimulatedLocationService {
  public:
    SimulatedLocationService() = default;
    SimulatedLocationService(const SimulatedLocationService&) = delete;
    SimulatedLocationService& operator=(const SimulatedLocationService&) = delete;

    // ---- The world's side

    bool servicesEnabled() const { return enabled_; }
    // Turning services off ends every manager's updates; every manager hears the change, as
    // denied while they are off.
    void setServicesEnabled(bool on);
    AuthorizationStatus status() const { return status_; }
    // As the person changing it in the system's settings: every manager hears the new status;
    // one that is not allowed ends updates.
    void setStatus(AuthorizationStatus status);
    // What the person answers when the program asks (AuthorizedAlways unless set).
    AuthorizationStatus permissionAnswer() const { return answer_; }
    void setPermissionAnswer(AuthorizationStatus answer) { answer_ = answer; }

    // To every updating manager: the fixes, or a failure.
    void deliver(const std::vector<Location>& locations);
    void fail(const std::string& error);
    // Some manager is updating.
    bool updating() const;
    // Told when the first manager starts updating and when the last one stops (not owned by
    // the service beyond the call; replaced by the next call, cleared with an empty function).
    void setUpdatingListener(std::function<void(bool updating)> listener);

  private:
    friend class LocationManager;

    void attach(LocationManager* manager);
    void detach(LocationManager* manager);
    void requestAuthorization(LocationManager* manager);
    void setUpdating(LocationManager* manager, bool on);
    void tellStatus(AuthorizationStatus status);
    void updatingMayHaveChanged(bool before);

    bool enabled_ = true;
    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
    AuthorizationStatus answer_ = AuthorizationStatus::AuthorizedAlways;
    // An ask is being answered: a second one waits for the same answer.
    bool asking_ = false;
    std::vector<LocationManager*> managers_;
    std::function<void(bool)> updatingListener_;
};

// The service of this computer.
SimulatedLocationService& locationService();

}  // namespace loc
