#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Platform/foundation/Time.h"

class KVHRMonitor;
class KVServiceClient;
namespace ui {
class View;
}

// The heart-rate monitor and its recording, the location service and the watch. The monitor
// and the recording are shared with the monitor's own queue; every operation here is called on
// the main thread and may be called while samples arrive.
class KVSensorServices {
  public:
    virtual ~KVSensorServices() = default;

    // The Bluetooth LE heart-rate monitor, made on the first call once Bluetooth LE is known to
    // be supported and the monitor option is on; null otherwise.
    virtual KVHRMonitor* hrMonitor() = 0;
    virtual const KVServiceClient& locationManager() const = 0;
    virtual const KVServiceClient& watchSession() const = 0;
    // 0 not yet known, 1 unsupported, 2 supported.
    virtual int btleSupportState() const = 0;
    virtual bool devGPS() const = 0;
    // Heart rate is being recorded: a rate less than a minute old, or a connected monitor with
    // a rate.
    virtual bool hrActive() const = 0;
    // The newest sample of the live heart-rate graph, if any.
    virtual std::optional<HrValue> hrNewestToGraph() const = 0;
    // A copy of the live graph's samples: the last five minutes and one older sample.
    virtual std::vector<HrValue> hrValsToGraph() const = 0;
    // The newest rate taken in; 0 before any and after the user's disconnection.
    virtual int hrLastVal() const = 0;
    // The user ended heart-rate recording (cleared by a connection), and when.
    virtual bool hrUserDisconnect() const = 0;
    virtual void setHrUserDisconnect(bool on) = 0;
    virtual fnd::AbsTime hrLastDisconnect() const = 0;
    virtual void setHrLastDisconnect(fnd::AbsTime time) = 0;
    // When the watch was last asked to measure heart rate.
    virtual fnd::AbsTime hrAWLastStart() const = 0;
    // The user switched the monitor off: when a monitor was made, it disconnects and the user's
    // disconnection is noted now.
    virtual void hrDisconnectByUser() = 0;
    // Merges samples of the watch or the health store into the recording, as the monitor's.
    virtual void hrAddValues(const std::vector<HrValue>& vals) = 0;
    // The samples not yet stored, from `from` to `to`.
    virtual std::vector<HrValue> hrCacheFromTime(fnd::AbsTime from, fnd::AbsTime to) const = 0;
    // The heart-rate and GPS strip of a recording screen: its parts built in `view` (found by
    // their tags), laid out for its width, and the heart-rate state shown.
    virtual void hrGpsInitHdrView(ui::View& view) = 0;
    virtual void hrGpsLayoutHdrView(ui::View& view) = 0;
    virtual void showHrStateInView(ui::View& view) = 0;
    // The watch session is active, and a message to it; both answer false until the watch
    // link is built.
    virtual bool awActive() const = 0;
    virtual bool awSendMsg(const std::string& msg) = 0;
    // Sends the watch the application context when it changed.
    virtual void awSendAppContextWithExtras() = 0;
    // The heart-rate samples this device recorded from `from` to `to`, stored or still buffered.
    virtual std::vector<HrValue> hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) = 0;
};
