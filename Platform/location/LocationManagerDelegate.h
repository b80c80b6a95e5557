#pragma once

#include <string>
#include <vector>

#include "Platform/foundation/LinkTarget.h"
#include "Platform/location/AuthorizationStatus.h"
#include "Platform/location/Location.h"

namespace loc {

class LocationManager;

// What a location manager reports, always on the main thread and never from within a call
// made on the manager.
class LocationManagerDelegate : public fnd::LinkTarget {
  public:
    virtual ~LocationManagerDelegate() = default;

    // New fixes, oldest first.
    virtual void didUpdateLocations(LocationManager& manager,
                                    const std::vector<Location>& locations) = 0;
    virtual void didChangeAuthorizationStatus(LocationManager& manager,
                                              AuthorizationStatus status) = 0;
    // The service could not tell the position for now; updates go on.
    virtual void didFailWithError(LocationManager& manager, const std::string& error) = 0;
};

}  // namespace loc
