/*
 * Forwards the application's GPS calls to one session object, gps_, and draws its state and values
 * into header views. Without a session the queries answer inactive or no location, and the
 * commands and the drawing do nothing. The two notify methods do not depend on the session: they
 * walk the sensor screens and tell them that the state or a value has changed.
 */
#include "Classes/context/KVSensorScreen.h"
#include "Classes/sensors/KVGpsSession.h"
#include "Classes/shell/KVSensorScreens.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/location/SimulatedLocationService.h"
#include "Platform/ui/ViewController.h"

bool MyApp::gpsActive() const {
    return gps_ && gps_->gpsActive();
}

void MyApp::gpsConnect() {
    if (gps_) gps_->gpsConnect();
}

void MyApp::gpsDisconnect() {
    if (gps_) gps_->gpsDisconnect();
}

std::optional<KVLocation> MyApp::gpsLocLast() const {
    return gps_ ? gps_->gpsLocLast() : std::nullopt;
}

void MyApp::gpsCombo(GpsCombo* track, fnd::AbsTime from, fnd::AbsTime to) {
    if (gps_) gps_->gpsCombo(track, from, to);
}

void MyApp::gpsShowStateInView(ui::View& header) {
    if (!gps_ || !theme_) return;
    // Short texts need the heart-rate monitor preference on and a support state other than 1.
    // Before hrOpenDb has made a recorder the state reads 0, so the preference alone decides.
    const bool shortTexts = btleSupportState() != 1 && prefs_.prefs.hrMonitorOn;
    gpsHeader_.gpsShowStateInView(header, *gps_, theme(),
                                  {.offered = devGPS_ && prefs_.prefs.gpsOn,
                                   .shortTexts = shortTexts,
                                   .now = fnd::mainLoop().now()});
}

void MyApp::gpsShowValsInView(ui::View& header, int units) {
    if (!gps_) return;
    gpsHeader_.gpsShowValsInView(header, *gps_, gpsComboToGraph(), units, fnd::mainLoop().now());
}

void MyApp::gpsStateNotifyScreens() {
    KVSensorScreens::each(topMenuCtrl(), topMenuShown(), topScreen(),
                          [](KVSensorScreen& s) { s.gpsStateChanged(); });
}

void MyApp::gpsValueNotifyScreens() {
    KVSensorScreens::each(topMenuCtrl(), topMenuShown(), topScreen(),
                          [](KVSensorScreen& s) { s.gpsValueChanged(); });
}
