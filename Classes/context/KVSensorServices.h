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
    // GPS recording: connected while the location manager exists, also while permission is
    // still being asked for. Connecting tells no screen; its caller redraws its header.
    virtual bool gpsActive() const = 0;
    virtual void gpsConnect() = 0;
    virtual void gpsDisconnect() = 0;
    // A workout came back after the program ended while GPS recorded: the recording starts
    // again, as the remembered strap connects again.
    virtual void gpsReconnectRemembered() = 0;
    // What the recording's filter still holds back joins the live track now (a timed stretch
    // ends); the recording goes on.
    virtual void gpsReleaseHeldFixes() = 0;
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
    // The samples not yet stored, from `from` to `to`.
    virtual std::vector<HrValue> hrCacheFromTime(fnd::AbsTime from, fnd::AbsTime to) const = 0;
    // Merges samples of the watch or the health store into the recording, as the monitor's.
    virtual void hrAddValues(const std::vector<HrValue>& vals) = 0;

    // The track the recording goes into and the screens show; null clears it.
    virtual void setGpsComboToGraph(std::shared_ptr<GpsCombo> track) = 0;
    virtual GpsCombo* gpsComboToGraph() const = 0;
    // The same track, for a screen that keeps showing it after the recording lets it go.
    virtual std::shared_ptr<GpsCombo> sharedGpsComboToGraph() const = 0;
    // The fastest the recorded move goes, in metres per second: fixes out of reach at it are
    // left out of the track.
    virtual void setGpsTopSpeed(double metersPerSecond) = 0;

    // ---- The heart-rate and GPS header of the recording screens: its parts are found by tag
    // (101 to 109 heart rate, 201 to 208 GPS); the screen attaches its actions to the buttons.
    virtual void hrGpsInitHdrView(ui::View& header) = 0;
    virtual void hrGpsLayoutHdrView(ui::View& header) = 0;
    // `parent`: the view that holds the header's parts.
    virtual void showHrStateInView(ui::View& parent) = 0;

    // ---- Heart rate
    // Beats per minute of the newest sample; 0 before any and after the user's disconnection.
    virtual int hrLastVal() const = 0;
    // When the user last disconnected a monitor (0: never).
    virtual fnd::AbsTime hrLastDisconnect() const = 0;
    virtual void setHrLastDisconnect(fnd::AbsTime time) = 0;
    // Set when the user ended the heart rate, so that it is not reconnected by itself; a
    // connection clears it.
    virtual bool hrUserDisconnect() const = 0;
    virtual void setHrUserDisconnect(bool user) = 0;
    // The user switched the monitor off: when a monitor was made, it disconnects and the user's
    // disconnection is noted now.
    virtual void hrDisconnectByUser() = 0;
    // A workout came back after the program ended while its heart rate was recorded (the
    // heart-rate clock ran): unless the user let the monitor go, the monitor looks for the one
    // it remembers and connects it as soon as it is seen.
    virtual void hrReconnectRemembered() = 0;
    // When the watch was last asked to measure heart rate.
    virtual fnd::AbsTime hrAWLastStart() const = 0;

    // ---- Watch
    virtual bool awActive() const = 0;
    virtual void awSendMsg(const nlohmann::json& message) = 0;
    // Asks the health store to open the watch's application for a workout.
    virtual void awStartWatchAppForWorkout() = 0;
    // The application context after a write a running timer made ("auto" = 1): the watch keeps
    // what its user is typing.
    virtual void awSendAppContextAuto() = 0;
};
