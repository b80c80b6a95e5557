#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Platform/foundation/Time.h"

class GpsCombo;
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
    // The heart-rate samples this device recorded from `from` to `to`, stored or still buffered.
    virtual std::vector<HrValue> hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) = 0;

    // ---- GPS recording and its store
    // A track is being recorded.
    virtual bool gpsRecording() const = 0;
    // Empties the track and refills it with the stored points from `from` to `to`.
    virtual void gpsComboLoadFromTime(GpsCombo& track, fnd::AbsTime from, fnd::AbsTime to) = 0;
    // Stops recording and stores the buffered points.
    virtual void gpsDisconnect() = 0;
    // The track the recording goes into and the screens show; null clears it.
    virtual void setGpsComboToGraph(std::shared_ptr<GpsCombo> track) = 0;
    virtual const std::shared_ptr<GpsCombo>& gpsComboToGraph() const = 0;
};
