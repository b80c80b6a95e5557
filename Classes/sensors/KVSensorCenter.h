#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/entities/MoveTopSpeed.h"
#include "Classes/sensors/KVGpsHeader.h"
#include "Classes/sensors/KVGpsSessionHost.h"

class KVGpsSession;
class KVHRAppHost;
class KVHRRecorder;
class KVHRSession;
class KVSensorHost;
class KVWatchAppHost;
class KVWatchLink;

// The application's sensors as the context hands them out: the one heart-rate monitor and its
// recording into "kvhr.db3", the GPS recording, and the link to the watch. Main thread only; the
// monitor's queue reaches the recording and posts to the screens.
class KVSensorCenter final : public KVSensorServices, public KVGpsSessionHost, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `documents` holds the recordings, `resources` their empty templates.
    KVSensorCenter(const KVScreenContext& context, KVSensorHost& host,
                   std::filesystem::path documents, std::filesystem::path resources);
    ~KVSensorCenter() override;
    KVSensorCenter(const KVSensorCenter&) = delete;
    KVSensorCenter& operator=(const KVSensorCenter&) = delete;

    // The recording opens; the watch link and the GPS recording are made, once the preferences
    // are read.
    void started() override;
    // The watch link and the monitor stop: their queues reach the screens and the data layer.
    void ending() override;
    // The recordings close; after the screens went.
    void close();

    // ---- Heart rate
    // Makes the monitor once Bluetooth LE is known to be there and the option is on.
    void createHRMonitorIfNeeded();
    // Looks for Bluetooth LE at launch.
    void startProbe();
    // A monitor is connected and has given a rate.
    bool hrConnectedWithValue() const;
    // The time of the newest sample taken so far (0: none), and its setter.
    double hrLastTime() const;
    void setHrLastTime(double time);
    // The session of the monitor and the recording; null before hrOpenDb.
    KVHRSession* hrSession() const { return hrSession_.get(); }

    // ---- Watch
    // The context with the extras, sent when it changed; true when the session took it.
    bool awSendAppContextWithExtras(const nlohmann::json& extras);
    KVWatchLink& watchLink() { return *watchLink_; }

    // ---- GPS
    KVGpsSession& gps() { return *gps_; }

    // ---- KVSensorServices
    KVHRMonitor* hrMonitor() override;
    const KVServiceClient& watchSession() const override { return *watchSession_; }
    int btleSupportState() const override;
    bool devGPS() const override;
    bool hrActive() const override;
    std::optional<HrValue> hrNewestToGraph() const override;
    std::vector<HrValue> hrValsToGraph() const override;
    bool gpsActive() const override;
    void gpsConnect() override;
    void gpsDisconnect() override;
    void gpsReconnectRemembered() override;
    void gpsReleaseHeldFixes() override;
    std::optional<KVLocation> gpsLocLast() const override;
    void gpsCombo(GpsCombo* track, fnd::AbsTime from, fnd::AbsTime to) override;
    void gpsShowStateInView(ui::View& header) override;
    void gpsShowValsInView(ui::View& header, int units) override;
    void awSendAppContextWithExtras() override;
    std::vector<HrValue> hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) override;
    std::vector<HrValue> hrCacheFromTime(fnd::AbsTime from, fnd::AbsTime to) const override;
    void hrAddValues(const std::vector<HrValue>& vals) override;
    void setGpsComboToGraph(std::shared_ptr<GpsCombo> track) override;
    GpsCombo* gpsComboToGraph() const override;
    std::shared_ptr<GpsCombo> sharedGpsComboToGraph() const override { return gpsComboToGraph_; }
    void setGpsTopSpeed(double metersPerSecond) override { gpsTopSpeed_ = metersPerSecond; }
    void hrGpsInitHdrView(ui::View& header) override;
    void hrGpsLayoutHdrView(ui::View& header) override;
    void showHrStateInView(ui::View& parent) override;
    int hrLastVal() const override;
    fnd::AbsTime hrLastDisconnect() const override;
    void setHrLastDisconnect(fnd::AbsTime time) override;
    bool hrUserDisconnect() const override;
    void setHrUserDisconnect(bool user) override;
    void hrDisconnectByUser() override;
    void hrReconnectRemembered() override;
    fnd::AbsTime hrAWLastStart() const override;
    bool awActive() const override;
    void awSendMsg(const nlohmann::json& message) override;
    void awStartWatchAppForWorkout() override;
    void awSendAppContextAuto() override;

    // ---- KVGpsSessionHost
    bool gpsOn() const override;
    int gpsAcH() const override;
    int gpsAcV() const override;
    double gpsTopSpeed() const override { return gpsTopSpeed_; }
    void gpsStateNotifyScreens() override;
    void gpsValueNotifyScreens() override;

  private:
    // Opens "kvhr.db3", making the recording and the monitor's session the first time.
    void hrOpenDb();
    void makeWatchLink();
    // Whether GPS records, kept in the preferences for a restart.
    void rememberGpsRecording(bool recording);

    const KVScreenContext& ctx_;
    KVSensorHost& host_;
    std::filesystem::path documents_;
    std::filesystem::path resources_;
    // The live track; it outlasts the GPS session, which fills it to the end.
    std::shared_ptr<GpsCombo> gpsComboToGraph_;
    double gpsTopSpeed_ = MoveTopSpeed::kAny;

    std::unique_ptr<KVHRRecorder> hrRecorder_;
    std::unique_ptr<KVHRAppHost> hrHost_;
    // Goes before the recorder and the host: its monitor's queue reaches both.
    std::unique_ptr<KVHRSession> hrSession_;
    std::unique_ptr<KVGpsSession> gps_;
    KVGpsHeader gpsHeader_;
    std::unique_ptr<KVServiceClient> watchSession_;
    std::unique_ptr<KVWatchAppHost> watchHost_;
    std::unique_ptr<KVWatchLink> watchLink_;
};
