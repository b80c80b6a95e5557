// The GPS recording, its half of the heart-rate and GPS header, and the screens it tells.
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorHost.h"
#include "Classes/context/KVSensorScreen.h"
#include "Classes/context/KVSensorScreens.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/sensors/KVGpsSession.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/sensors/SensorsPrefs.h"
#include "Platform/foundation/RunLoop.h"

bool KVSensorCenter::gpsActive() const {
    return gps_ && gps_->gpsActive();
}

// The recording is remembered only when there is a session to start, so the stored flag is not set
// by a call made before started() or after close().
void KVSensorCenter::gpsConnect() {
    if (!gps_) return;
    gps_->gpsConnect();
    rememberGpsRecording(true);
}

void KVSensorCenter::gpsDisconnect() {
    if (!gps_) return;
    gps_->gpsDisconnect();
    rememberGpsRecording(false);
}

void KVSensorCenter::rememberGpsRecording(bool recording) {
    // Kept at once: a program killed mid-run saves nothing at its end.
    auto& prefs = sensorsPrefs(ctx_.data);
    // An unchanged flag skips the save, so repeated connects or disconnects do not write the
    // preferences again.
    if (prefs.gpsRecording == recording) return;
    prefs.gpsRecording = recording;
    ctx_.data.prefsSave();
}

// std::exchange clears gpsLeftRecording while reading it, so a second call does nothing. The flag
// is used up even when gps_ is null, so this has to run after started(). gpsConnect then sets
// gpsRecording, the separate flag for the recording now under way.
void KVSensorCenter::gpsReconnectRemembered() {
    // Only a recording that went on when the program ended is taken up again, once.
    if (std::exchange(sensorsPrefs(ctx_.data).gpsLeftRecording, false)) gpsConnect();
}

void KVSensorCenter::gpsReleaseHeldFixes() {
    if (gps_ && gps_->gpsActive()) gps_->gpsReleaseHeldFixes();
}

std::optional<KVLocation> KVSensorCenter::gpsLocLast() const {
    return gps_ ? gps_->gpsLocLast() : std::nullopt;
}

// Without a session the track is left as the caller passed it.
void KVSensorCenter::gpsCombo(GpsCombo* track, fnd::AbsTime from, fnd::AbsTime to) {
    if (gps_) gps_->gpsCombo(track, from, to);
}

void KVSensorCenter::gpsShowStateInView(ui::View& header) {
    if (!gps_ || !host_.themeLoaded()) return;
    const KVPrefsStruct& prefs = ctx_.data.prefsRef();
    // Any support state other than 1 counts, including the 0 that btleSupportState gives while
    // there is no recorder.
    const bool shortTexts = btleSupportState() != 1 && prefs.hrMonitorOn;
    gpsHeader_.gpsShowStateInView(header, *gps_, ctx_.ui.theme(),
                                  {.offered = host_.devGPS() && prefs.gpsOn,
                                   .shortTexts = shortTexts,
                                   .now = fnd::mainLoop().now()});
}

void KVSensorCenter::gpsShowValsInView(ui::View& header, int units) {
    if (!gps_) return;
    // The track may be null here: none is held until setGpsComboToGraph has been given one.
    gpsHeader_.gpsShowValsInView(header, *gps_, gpsComboToGraph(), units, fnd::mainLoop().now());
}

// This and the two accuracy getters read the preferences at each call, so a changed option shows
// at the next question without the session being told.
bool KVSensorCenter::gpsOn() const {
    return ctx_.data.prefsRef().gpsOn;
}

int KVSensorCenter::gpsAcH() const {
    return ctx_.data.prefsRef().gpsAcH;
}

int KVSensorCenter::gpsAcV() const {
    return ctx_.data.prefsRef().gpsAcV;
}

// The pointer is borrowed. A caller that keeps the track beyond the next setGpsComboToGraph needs
// sharedGpsComboToGraph instead.
GpsCombo* KVSensorCenter::gpsComboToGraph() const {
    return gpsComboToGraph_.get();
}

void KVSensorCenter::setGpsComboToGraph(std::shared_ptr<GpsCombo> track) {
    gpsComboToGraph_ = std::move(track);
}

// Both notifiers hand the same top menu and top screen to KVSensorScreens::each and differ only in
// the method called on the screens it picks.
void KVSensorCenter::gpsStateNotifyScreens() {
    KVSensorScreens::each(ctx_.nav.topMenuCtrl(), host_.topMenuShown(), host_.topScreen(),
                          [](KVSensorScreen& s) { s.gpsStateChanged(); });
}

void KVSensorCenter::gpsValueNotifyScreens() {
    KVSensorScreens::each(ctx_.nav.topMenuCtrl(), host_.topMenuShown(), host_.topScreen(),
                          [](KVSensorScreen& s) { s.gpsValueChanged(); });
}
