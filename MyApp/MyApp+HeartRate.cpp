// The heart-rate side of the application: the one monitor, the recording into "kvhr.db3" and
// the heart-rate clock, as the session runs them over this object's screens and timers.
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/KVHRAppHost.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "MyApp/MyApp.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"

// Makes the recorder, the host and the session on the first call; later calls only open the
// database, so a reopening after hrCloseDb keeps the same objects. The order is fixed, since the
// session is built from the other two. Until the first call the queries below answer null, false,
// 0 or an empty list, and the setters drop their value.
void MyApp::hrOpenDb() {
    if (!hrRecorder_) {
        hrRecorder_ = std::make_unique<KVHRRecorder>(fnd::mainLoop());
        hrHost_ = std::make_unique<KVHRAppHost>(
            screenContext(),
            KVHRAppHost::Hooks{.topScreen = [this] { return topScreen(); },
                               .topMenuShown = [this] { return topMenuShown(); },
                               .badgeShowsHeart =
                                   [this] {
                                       // Read from the badge itself: the heart counts as shown
                                       // only when the label exists and its text contains the
                                       // sign.
                                       return lblFileNumNav_ &&
                                              lblFileNumNav_->text().find("♥") != std::string::npos;
                                   },
                               .scheduleTimerNotifAt =
                                   [this](double time, int soundInd, std::optional<int> beep,
                                          const std::optional<std::string>& soundFile,
                                          const std::optional<std::string>& body) {
                                       scheduleTimerNotifAt(time, soundInd, beep, soundFile, body);
                                   }});
        hrSession_ =
            std::make_unique<KVHRSession>(*hrHost_, *hrRecorder_, bt::radio(), fnd::mainLoop());
    }
    hrRecorder_->hrOpenDb(config_.pathDbRoot, config_.pathRes);
}

// Only the database is closed. The recorder, the host and the session live on, so the queries keep
// answering from them.
void MyApp::hrCloseDb() {
    if (hrRecorder_) hrRecorder_->hrCloseDb();
}

KVHRMonitor* MyApp::hrMonitor() {
    return hrSession_ ? hrSession_->hrMonitor() : nullptr;
}

void MyApp::createHRMonitorIfNeeded() {
    if (hrSession_) hrSession_->createHRMonitorIfNeeded();
}

// Gives 0 before hrOpenDb, which a caller cannot tell from a recorder whose state is 0.
int MyApp::btleSupportState() const {
    return hrRecorder_ ? hrRecorder_->btleSupportState.load() : 0;
}

bool MyApp::hrActive() const {
    return hrSession_ && hrSession_->hrActive();
}

std::optional<HrValue> MyApp::hrNewestToGraph() const {
    return hrRecorder_ ? hrRecorder_->newestGraphSample() : std::nullopt;
}

std::vector<HrValue> MyApp::hrValsToGraph() const {
    return hrRecorder_ ? hrRecorder_->hrValsToGraph() : std::vector<HrValue>{};
}

int MyApp::hrLastVal() const {
    return hrRecorder_ ? hrRecorder_->hrLastVal() : 0;
}

bool MyApp::hrUserDisconnect() const {
    return hrRecorder_ && hrRecorder_->hrUserDisconnect;
}

void MyApp::setHrUserDisconnect(bool on) {
    if (hrRecorder_) hrRecorder_->hrUserDisconnect = on;
}

fnd::AbsTime MyApp::hrLastDisconnect() const {
    return hrRecorder_ ? hrRecorder_->hrLastDisconnect.load() : 0;
}

void MyApp::setHrLastDisconnect(fnd::AbsTime time) {
    if (hrRecorder_) hrRecorder_->hrLastDisconnect = time;
}

fnd::AbsTime MyApp::hrAWLastStart() const {
    return hrRecorder_ ? hrRecorder_->hrAWLastStart : 0;
}

// Reaches the session only while monitor() gives a monitor; with none there is nothing to
// disconnect and the call is dropped.
void MyApp::hrDisconnectByUser() {
    if (hrSession_ && hrSession_->monitor()) hrSession_->userDisconnect();
}

// Samples go through the session and not straight to the recorder. The values polled from the
// health store arrive here too, and without a session they are dropped.
void MyApp::hrAddValues(const std::vector<HrValue>& vals) {
    if (hrSession_) hrSession_->hrAddValues(vals);
}

// Each of these three calls makes its own short-lived HrGpsHeader, so nothing held in the header
// object itself lasts from init to layout or to showHrState.
void MyApp::hrGpsInitHdrView(ui::View& view) {
    HrGpsHeader(screenContext()).init(view);
}

void MyApp::hrGpsLayoutHdrView(ui::View& view) {
    HrGpsHeader(screenContext()).layout(view);
}

void MyApp::showHrStateInView(ui::View& view) {
    HrGpsHeader(screenContext()).showHrState(view);
}

// An empty list can mean that there is no recorder as well as that the range holds no samples.
std::vector<HrValue> MyApp::hrCacheFromTime(fnd::AbsTime from, fnd::AbsTime to) const {
    return hrRecorder_ ? hrRecorder_->hrCacheFromTime(from, to) : std::vector<HrValue>{};
}

std::vector<HrValue> MyApp::hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) {
    if (!hrRecorder_) return {};
    // None while a save runs: the caller shows no samples, as for an empty range.
    return hrRecorder_->hrLoadFromTime(from, to).value_or(std::vector<HrValue>{});
}
