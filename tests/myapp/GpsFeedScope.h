#pragma once

#include <memory>

#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/location/LocationFeed.h"
#include "Platform/location/SimulatedLocationService.h"

// The location feed registered as the program registers it, the service as a fresh start finds
// it, the person allowing GPS when asked.
class GpsFeedScope {
  public:
    GpsFeedScope() {
        auto& service = loc::locationService();
        service.setServicesEnabled(true);
        service.setPermissionAnswer(loc::AuthorizationStatus::AuthorizedAlways);
        service.setStatus(loc::AuthorizationStatus::NotDetermined);
        fnd::DeviceFeeds::shared().add(loc::LocationFeed::kName,
                                       std::make_shared<loc::LocationFeed>(service));
    }
    ~GpsFeedScope() { fnd::DeviceFeeds::shared().remove(loc::LocationFeed::kName); }
    GpsFeedScope(const GpsFeedScope&) = delete;
    GpsFeedScope& operator=(const GpsFeedScope&) = delete;
};
