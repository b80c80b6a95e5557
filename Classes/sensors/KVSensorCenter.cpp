// The heart-rate side of the sensors: the one monitor, the recording into "kvhr.db3" and the
// heart-rate clock, as the session runs them over the application's screens and timers.
#include "Classes/sensors/KVSensorCenter.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorHost.h"
#include "Classes/context/KVServiceClient.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/KVGpsSession.h"
#include "Classes/sensors/KVHRAppHost.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/sensors/KVWatchAppHost.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/location/SimulatedLocationService.h"

// Only the references and paths are kept here. The recorder, the sessions and the watch link stay
// null until started(), which is why nearly all the methods below test their pointer first.
KVSensorCenter::KVSensorCenter(const KVScreenContext& context, KVSensorHost& host,
                               std::filesystem::path documents, std::filesystem::path resources)
    : ctx_(context),
      host_(host),
      documents_(std::move(documents)),
      resources_(std::move(resources)) {}

// Defined here rather than in the header because the unique_ptr members need the complete types,
// which the header only declares.
KVSensorCenter::~KVSensorCenter() = default;

// The recorder, its host and the session are made together on the first call and in this order,
// since the session takes references to the other two. Later calls reuse them and only open the
// database again.
void KVSensorCenter::hrOpenDb() {
    if (!hrRecorder_) {
        hrRecorder_ = std::make_unique<KVHRRecorder>(fnd::mainLoop());
        // The hooks forward to host_ through this, so the screens are asked for at the moment of
        // each call and not stored.
        hrHost_ = std::make_unique<KVHRAppHost>(
            ctx_, KVHRAppHost::Hooks{.topScreen = [this] { return host_.topScreen(); },
                                     .topMenuShown = [this] { return host_.topMenuShown(); },
                                     .badgeShowsHeart = [this] { return host_.badgeShowsHeart(); },
                                     .scheduleTimerNotifAt =
                                         [this](double time, int soundInd, std::optional<int> beep,
                                                const std::optional<std::string>& soundFile,
                                                const std::optional<std::string>& body) {
                                             host_.scheduleTimerNotifAt(time, soundInd, beep,
                                                                        soundFile, body);
                                         }});
        hrSession_ =
            std::make_unique<KVHRSession>(*hrHost_, *hrRecorder_, bt::radio(), fnd::mainLoop());
    }
    // Stands outside the block above so that a recorder that already exists gets its database
    // opened too.
    hrRecorder_->hrOpenDb(documents_, resources_);
}

// The heart-rate side comes first, so the recorder and session are there when the watch hooks look
// for them. The GPS session gets this object as its host and may ask it for the GPS options, which
// come from the preferences.
void KVSensorCenter::started() {
    hrOpenDb();
    watchSession_ = std::make_unique<KVServiceClient>("watch session");
    makeWatchLink();
    gps_ = std::make_unique<KVGpsSession>(*this, loc::locationService(), documents_, resources_);
}

// The link goes before the host it refers to. The recorder and hrHost_ stay, as the session's
// monitor may use them until it is gone; from here on hrActive is false and hrMonitor null, while
// the last values can still be read. GPS goes on until close().
void KVSensorCenter::ending() {
    watchLink_.reset();
    watchHost_.reset();
    hrSession_.reset();
}

void KVSensorCenter::close() {
    // Only the database closes; the recorder object stays, so getters such as hrLastVal keep
    // answering from it.
    if (hrRecorder_) hrRecorder_->hrCloseDb();
    // Updates stop and the store closes with the recording.
    gps_.reset();
}

// Null before the session is made and after ending(), so callers have to check each time rather
// than keep the pointer.
KVHRMonitor* KVSensorCenter::hrMonitor() {
    return hrSession_ ? hrSession_->hrMonitor() : nullptr;
}

void KVSensorCenter::createHRMonitorIfNeeded() {
    if (hrSession_) hrSession_->createHRMonitorIfNeeded();
}

void KVSensorCenter::startProbe() {
    if (hrSession_) hrSession_->startProbe();
}

bool KVSensorCenter::hrConnectedWithValue() const {
    return hrSession_ && hrSession_->connectedWithValue();
}

double KVSensorCenter::hrLastTime() const {
    return hrRecorder_ ? hrRecorder_->hrLastTime() : 0.0;
}

// Without a recorder the time is dropped, not kept for later.
void KVSensorCenter::setHrLastTime(double time) {
    if (hrRecorder_) hrRecorder_->setHrLastTime(time);
}

// Read with an atomic load, as the monitor's queue also reaches the recorder. 0 is the answer
// before there is a recorder.
int KVSensorCenter::btleSupportState() const {
    return hrRecorder_ ? hrRecorder_->btleSupportState.load() : 0;
}

bool KVSensorCenter::devGPS() const {
    return host_.devGPS();
}

bool KVSensorCenter::hrActive() const {
    return hrSession_ && hrSession_->hrActive();
}

// No value means no sample to draw, which a caller can tell apart from a rate of 0; hrLastVal
// below gives a plain 0 without a recorder.
std::optional<HrValue> KVSensorCenter::hrNewestToGraph() const {
    return hrRecorder_ ? hrRecorder_->newestGraphSample() : std::nullopt;
}

std::vector<HrValue> KVSensorCenter::hrValsToGraph() const {
    return hrRecorder_ ? hrRecorder_->hrValsToGraph() : std::vector<HrValue>{};
}

int KVSensorCenter::hrLastVal() const {
    return hrRecorder_ ? hrRecorder_->hrLastVal() : 0;
}

// The flag lives in the recorder, not in the session, so it outlasts ending(). Without a recorder
// it reads as false and setting it has no effect.
bool KVSensorCenter::hrUserDisconnect() const {
    return hrRecorder_ && hrRecorder_->hrUserDisconnect;
}

void KVSensorCenter::setHrUserDisconnect(bool user) {
    if (hrRecorder_) hrRecorder_->hrUserDisconnect = user;
}

fnd::AbsTime KVSensorCenter::hrLastDisconnect() const {
    // Atomic like the support state; 0 stands for no recorder as well.
    return hrRecorder_ ? hrRecorder_->hrLastDisconnect.load() : 0;
}

void KVSensorCenter::setHrLastDisconnect(fnd::AbsTime time) {
    if (hrRecorder_) hrRecorder_->hrLastDisconnect = time;
}

// awSendMsg moves this time forward when the watch link reports a later start.
fnd::AbsTime KVSensorCenter::hrAWLastStart() const {
    return hrRecorder_ ? hrRecorder_->hrAWLastStart : 0;
}

void KVSensorCenter::hrDisconnectByUser() {
    // A session can exist without a monitor, so both are checked; with nothing to disconnect, the
    // session is not told of a user's disconnect.
    if (hrSession_ && hrSession_->monitor()) hrSession_->userDisconnect();
}

void KVSensorCenter::hrReconnectRemembered() {
    // Only a recording that went on when the program ended is taken up again, once.
    constexpr int kHrClockSlot = 4;
    // Where GPS keeps a flag in the preferences, the heart rate relies on its clock: whatever the
    // timers return for slot 4 is tested only for being empty, and empty means there is nothing to
    // take up.
    if (ctx_.timers.takeLeftRunning(kHrClockSlot).empty()) return;
    if (hrSession_) hrSession_->reconnectRemembered();
}

// Values go through the session and not straight to the recorder, so those arriving before
// started() or after ending() are dropped.
void KVSensorCenter::hrAddValues(const std::vector<HrValue>& vals) {
    if (hrSession_) hrSession_->hrAddValues(vals);
}

// This and the next two methods build a fresh HrGpsHeader for each call, so it carries nothing
// from one call to the next; the GPS half uses the lasting member gpsHeader_ instead.
void KVSensorCenter::hrGpsInitHdrView(ui::View& header) {
    HrGpsHeader(ctx_).init(header);
}

void KVSensorCenter::hrGpsLayoutHdrView(ui::View& header) {
    HrGpsHeader(ctx_).layout(header);
}

void KVSensorCenter::showHrStateInView(ui::View& parent) {
    HrGpsHeader(ctx_).showHrState(parent);
}

// Unlike hrLoadFromTime, this has no busy case to handle: an empty list comes from the recorder's
// own answer or from there being no recorder.
std::vector<HrValue> KVSensorCenter::hrCacheFromTime(fnd::AbsTime from, fnd::AbsTime to) const {
    return hrRecorder_ ? hrRecorder_->hrCacheFromTime(from, to) : std::vector<HrValue>{};
}

std::vector<HrValue> KVSensorCenter::hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) {
    // An empty list can thus mean no recorder, a save under way or no samples in the range, so
    // callers must not take it as proof that nothing was recorded.
    if (!hrRecorder_) return {};
    // None while a save runs: the caller shows no samples, as for an empty range.
    return hrRecorder_->hrLoadFromTime(from, to).value_or(std::vector<HrValue>{});
}
