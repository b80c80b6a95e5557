#pragma once

#include <memory>
#include <vector>

#include "Platform/foundation/Time.h"

class ELDay;
class KVServiceClient;
class KVTimeBounds;
class WMove;
namespace health {
class HealthStore;
}
namespace net {
class HttpClient;
}

// The two fitness web services and the health store.
class KVWebServices {
  public:
    // The fitness services, as the service calls below number them.
    enum Service : int { kRunKeeper = 0, kUnderArmour = 1 };

    virtual ~KVWebServices() = default;

    // The application's one HTTPS client; its outcomes arrive on the main loop.
    virtual net::HttpClient& http() = 0;
    virtual const KVServiceClient& runKeeper() const = 0;
    virtual const KVServiceClient& underArmour() const = 0;
    // Null when health data is unavailable.
    virtual health::HealthStore* healthStore() const = 0;
    virtual void hkRequestPermissions() = 0;
    virtual void hkSyncMeasurements() = 0;
    virtual void hkCacheWorkouts() = 0;
    virtual void hkSyncWorkouts() = 0;
    // Sets the move's health-store activity and location type.
    virtual void hkWkTypeForWMove(WMove& move) = 0;
    // Signed in to the service and not signed out since: the person's access is kept.
    virtual bool serviceConnected(int service) const = 0;
    // The fitness services' clients, by service (0 RunKeeper, 1 Under Armour): sign-in, sign-out
    // and the transfers of the workouts of a period.
    virtual void serviceTryToAuthorize(int service) = 0;
    virtual void serviceDisconnect(int service) = 0;
    virtual void serviceGetWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) = 0;
    virtual void serviceSaveWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) = 0;
    // Merges the sessions read from RunKeeper or Under Armour in that period into the log.
    virtual void rkSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                                      const KVTimeBounds& period) = 0;
    virtual void uaSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                                      const KVTimeBounds& period) = 0;
};
