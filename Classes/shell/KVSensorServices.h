#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

    // The track the recording goes into and the screens show; null clears it.
    virtual void setGpsComboToGraph(std::shared_ptr<GpsCombo> track) = 0;
    virtual GpsCombo* gpsComboToGraph() const = 0;

    // ---- The heart-rate and GPS header of the recording screens: its parts are found by tag
    // (101 to 109 heart rate, 201 to 208 GPS); the screen attaches its actions to the buttons.
    virtual void hrGpsInitHdrView(ui::View& header) = 0;
    virtual void hrGpsLayoutHdrView(ui::View& header) = 0;
    // `parent`: the view that holds the header's parts.
    virtual void showHrStateInView(ui::View& parent) = 0;
    // The header's small graph (tag 106): the zone drawn behind the curve, and a redraw.
    virtual void hrGraphSetZone(ui::View& graph, int from, int to) = 0;
    virtual void hrGraphRefresh(ui::View& graph) = 0;

    // ---- Heart rate
    // Beats per minute of the newest sample.
    virtual int hrLastVal() const = 0;
    // When the user last disconnected a monitor (0: never).
    virtual fnd::AbsTime hrLastDisconnect() const = 0;
    virtual void setHrLastDisconnect(fnd::AbsTime time) = 0;
    // Set when the user ended the heart rate, so that it is not reconnected by itself.
    virtual void setHrUserDisconnect(bool user) = 0;
    // The monitor's state (3 connected; 0 when there is no monitor).
    virtual int hrMonitorState() const = 0;
    // A search for monitors, its end, and the end of the connection.
    virtual void hrMonitorScan() = 0;
    virtual void hrMonitorStopScan() = 0;
    virtual void hrMonitorDisconnect() = 0;
    // The monitor no longer connects by itself to the devices it knew.
    virtual void hrMonitorForgetKnownDevices() = 0;
    // How many monitors the search found.
    virtual std::size_t hrMonitorFoundCount() const = 0;
    struct HrMonitorId {
        std::string name;
        std::string identifier;
    };
    // The monitor chosen to connect to, if any.
    virtual std::optional<HrMonitorId> hrMonitorSelected() const = 0;

    // ---- Watch
    virtual bool awActive() const = 0;
    virtual void awSendMsg(const nlohmann::json& message) = 0;
};
