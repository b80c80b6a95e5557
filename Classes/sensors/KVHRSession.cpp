#include "Classes/sensors/KVHRSession.h"

#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSessionHost.h"
#include "Classes/sensors/KVWatchHr.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/foundation/RunLoop.h"

KVHRSession::KVHRSession(KVHRSessionHost& host, KVHRRecorder& recorder, bt::SimulatedRadio& radio,
                         fnd::RunLoop& mainLoop)
    : host_(host), recorder_(recorder), radio_(radio), mainLoop_(mainLoop) {}

KVHRSession::~KVHRSession() {
    freeMonitor(false);
}

void KVHRSession::onMain(std::function<void()> work) {
    mainLoop_.post([work = std::move(work), alive = lifetime_.token()] {
        if (!alive.expired()) work();
    });
}

void KVHRSession::makeMonitor(std::vector<std::string> known, bool probe) {
    freeMonitor(false);
    std::lock_guard lock(making_);
    owned_ = std::make_unique<KVHRMonitor>(this, std::move(known), !probe, radio_);
    probing_ = probe;
    probeFinished_ = false;
}

void KVHRSession::freeMonitor(bool onlyFinishedProbe) {
    // Declared before the lock: freed after it is released.
    std::unique_ptr<KVHRMonitor> gone;
    std::lock_guard lock(making_);
    if (onlyFinishedProbe && !probeFinished_) return;
    gone = std::move(owned_);
    probing_ = probeFinished_ = false;
}

KVHRMonitor* KVHRSession::current() const {
    std::lock_guard lock(making_);
    return probeFinished_ ? nullptr : owned_.get();
}

void KVHRSession::startProbe() {
    recorder_.btleSupportState = 0;
    makeMonitor({}, true);
}

void KVHRSession::createHRMonitorIfNeeded() {
    if (current() || recorder_.btleSupportState != 2 || !host_.hrMonitorOn()) return;
    std::vector<std::string> known;
    if (auto device = host_.hrDevices(); !device.empty()) known.push_back(device);
    makeMonitor(std::move(known), false);
}

KVHRMonitor* KVHRSession::hrMonitor() {
    createHRMonitorIfNeeded();
    std::lock_guard lock(making_);
    return probing_ ? nullptr : owned_.get();
}

bool KVHRSession::hrActive() {
    KVHRMonitor* m = hrMonitor();
    const bool strap = m && m->state() == KVHRMonitor::Connected && m->selectedPeripheral();
    // A strap sends every second or so: one silent for longer shows no rate, though it stays
    // connected. The watch's rates come in batches, a minute apart at most.
    return recorder_.hasRecentValue(mainLoop_.now(), strap ? kStrapSilence : kWatchSilence);
}

bool KVHRSession::connectedWithValue() const {
    KVHRMonitor* m = monitor();
    return m && m->state() == KVHRMonitor::Connected && m->selectedPeripheral() && m->hr() > 0;
}

bool KVHRSession::monitorConnected() const {
    KVHRMonitor* m = monitor();
    return m && m->state() == KVHRMonitor::Connected && m->selectedPeripheral();
}

void KVHRSession::watchHr(const std::string& text) {
    if (monitorConnected()) return;
    if (auto samples = KVWatchHr::samples(text, mainLoop_.now(), recorder_.hrLastTime()))
        hrAddValues(*samples);
}

void KVHRSession::watchHrStop() {
    if (monitorConnected()) return;
    if (host_.hrClockRunning()) host_.stopHrClock(mainLoop_.now());
    if (recorder_.hrLastVal() != 0) {
        recorder_.clearLastVal();
        hrStateChanged();
    }
}

void KVHRSession::userDisconnect() {
    recorder_.hrUserDisconnect = true;
    recorder_.hrLastDisconnect = mainLoop_.now();
    if (KVHRMonitor* m = monitor()) m->disconnect();
}

void KVHRSession::reconnectRemembered() {
    if (recorder_.hrUserDisconnect || host_.hrDevices().empty()) return;
    reconnectWanted_ = true;
    scanForRemembered();
}

void KVHRSession::scanForRemembered() {
    // Before the probe has learned the support, its end asks again.
    if (!reconnectWanted_ || recorder_.btleSupportState == 0) return;
    KVHRMonitor* m = hrMonitor();
    if (!m || monitorConnected()) {
        reconnectWanted_ = false;
        return;
    }
    // A monitor just made reports ready first.
    if (m->state() != KVHRMonitor::Ready) return;
    reconnectWanted_ = false;
    if (!recorder_.hrUserDisconnect) m->scan();
}

void KVHRSession::hrStateChanged() {
    KVHRMonitor* m = current();
    const int state = m ? m->state() : KVHRMonitor::Unknown;
    if (m && state != KVHRMonitor::Unknown && finishProbe(state)) return;
    if (state == KVHRMonitor::Ready && wasConnected_.exchange(false)) {
        // Only the end of a strap's connection ends its recording: a monitor that never
        // connected leaves a rate from the watch running.
        recorder_.requestSave();
        const double now = mainLoop_.now();
        recorder_.appendGraphSample(HrValue(now, 0));
        // The strap's rate goes with its connection, as the badge's heart does: a rate kept
        // for the watch's sake would stand in the banner for a minute after the strap went.
        recorder_.clearLastVal();
        onMain([this, now] {
            host_.stopHrClock(now);
            // A strap lost during a run is taken up again as soon as it advertises.
            if (!recorder_.hrUserDisconnect && host_.training())
                if (KVHRMonitor* current = monitor()) current->scan();
        });
    } else if (state == KVHRMonitor::Ready && reconnectWanted_) {
        onMain([this] { scanForRemembered(); });
    } else if (state == KVHRMonitor::Connected) {
        if (auto peripheral = m->selectedPeripheral()) {
            const std::string id = peripheral->identifier();
            m->setKnownDevices({id});
            recorder_.hrUserDisconnect = false;
            wasConnected_ = true;
            onMain([this, id] {
                host_.rememberHrDevice(id);
                if (!host_.hrClockRunning()) host_.startHrClock();
            });
        }
    }
    onMain([this] {
        host_.hrStateNotifyScreens();
        host_.showHeartOnBadge(connectedWithValue());
    });
}

bool KVHRSession::finishProbe(int state) {
    {
        std::lock_guard lock(making_);
        if (!probing_ || probeFinished_) return false;
        probeFinished_ = true;
    }
    // After this call has returned: the probe's queue cannot wait for its own end.
    onMain([this] { freeMonitor(true); });
    // Told last: whoever finds the support known finds the probe out of the way.
    recorder_.btleSupportState = state == KVHRMonitor::Unsupported ? 1 : 2;
    onMain([this] { scanForRemembered(); });
    return true;
}

void KVHRSession::hrValueChanged() {
    KVHRMonitor* m = current();
    // A strap the person let go may still send a reading before its connection ends.
    if (!m || recorder_.hrUserDisconnect) return;
    hrAddValues({HrValue(mainLoop_.now(), m->hr())});
}

void KVHRSession::hrAddValues(const std::vector<HrValue>& vals) {
    recorder_.hrAddValues(vals);
    onMain([this] { valuesNotifyScreens(); });
}

void KVHRSession::valuesNotifyScreens() {
    if (!host_.hrClockRunning()) host_.startHrClock();
    host_.hrValueNotifyScreens();
    host_.showHeartOnBadge(connectedWithValue());
    if (host_.applicationActive()) return;
    const auto newest = recorder_.newestGraphSample();
    const auto rate = newest ? std::optional<int32_t>(newest->val) : std::nullopt;
    if (auto n = alert_.check(host_.hrZone(), rate, mainLoop_.now()))
        host_.scheduleZoneNotification(*n);
}
