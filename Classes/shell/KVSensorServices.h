#pragma once

#include <optional>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Classes/entities/KVLocation.h"
#include "Platform/foundation/Time.h"

class GpsCombo;
class KVServiceClient;
namespace ui {
class View;
}

// The heart-rate monitor, the location service and the watch.
class KVSensorServices {
  public:
    virtual ~KVSensorServices() = default;

    virtual const KVServiceClient& hrMonitor() const = 0;
    virtual const KVServiceClient& watchSession() const = 0;
    // 0 not yet known, 1 unsupported, 2 supported.
    virtual int btleSupportState() const = 0;
    virtual bool devGPS() const = 0;
    // Heart rate is being recorded (a monitor, the watch or the health store sends it).
    virtual bool hrActive() const = 0;
    // The newest sample of the live heart-rate graph, if any.
    virtual std::optional<HrValue> hrNewestToGraph() const = 0;
    // GPS recording: connected while the location manager exists, also while permission is
    // still being asked for. Connecting tells no screen; its caller redraws its header.
    virtual bool gpsActive() const = 0;
    virtual void gpsConnect() = 0;
    virtual void gpsDisconnect() = 0;
    // The last fix the recording accepted; kept after a disconnect.
    virtual std::optional<KVLocation> gpsLocLast() const = 0;
    // Empties the track and fills it with the stored points of from <= t < to.
    virtual void gpsCombo(GpsCombo* track, fnd::AbsTime from, fnd::AbsTime to) = 0;
    // The GPS half of a heart-rate and GPS header (views by tag 201 to 208): the state, and
    // the speed in the units (1 metric, 0 imperial) with the signal picture.
    virtual void gpsShowStateInView(ui::View& header) = 0;
    virtual void gpsShowValsInView(ui::View& header, int units) = 0;
    // Sends the watch the application context when it changed.
    virtual void awSendAppContextWithExtras() = 0;
    // The heart-rate samples this device recorded from `from` to `to`, stored or still buffered.
    virtual std::vector<HrValue> hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) = 0;
};
