#pragma once

#include <optional>

#include "Classes/entities/HrValue.h"

class KVServiceClient;

// The heart-rate monitor, the location service and the watch.
class KVSensorServices {
  public:
    virtual ~KVSensorServices() = default;

    virtual const KVServiceClient& hrMonitor() const = 0;
    virtual const KVServiceClient& locationManager() const = 0;
    virtual const KVServiceClient& watchSession() const = 0;
    // 0 not yet known, 1 unsupported, 2 supported.
    virtual int btleSupportState() const = 0;
    virtual bool devGPS() const = 0;
    // Heart rate is being recorded (a monitor, the watch or the health store sends it).
    virtual bool hrActive() const = 0;
    // The newest sample of the live heart-rate graph, if any.
    virtual std::optional<HrValue> hrNewestToGraph() const = 0;
    // Sends the watch the application context when it changed.
    virtual void awSendAppContextWithExtras() = 0;
};
