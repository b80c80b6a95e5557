#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Classes/sensors/KVHRMonitorConnectionDelegate.h"
#include "Classes/sensors/KVHRZoneAlert.h"
#include "Platform/foundation/Lifetime.h"

namespace bt {
class SimulatedRadio;
}
namespace fnd {
class RunLoop;
}

class KVHRMonitor;
class KVHRRecorder;
class KVHRSessionHost;

// The heart-rate side of a workout: the one monitor and its delegate calls, the probe that
// learns whether Bluetooth LE exists, the samples of every source merged into the recording,
// and the effects on the heart-rate clock, the screens, the badge and the background alert,
// which always run on the main thread. The monitor's calls arrive on its queue; everything for
// the main thread is posted, never waited for.
class KVHRSession final : public KVHRMonitorConnectionDelegate {
  public:
    KVHRSession(KVHRSessionHost& host, KVHRRecorder& recorder, bt::SimulatedRadio& radio,
                fnd::RunLoop& mainLoop);
    ~KVHRSession() override;
    KVHRSession(const KVHRSession&) = delete;
    KVHRSession& operator=(const KVHRSession&) = delete;

    // Main thread, at the end of start-up: any monitor goes, and a probe monitor (no known
    // devices, no power alert) learns whether Bluetooth LE is supported.
    void startProbe();
    // Main thread: makes the monitor once support is known, the option is on and there is none.
    void createHRMonitorIfNeeded();
    // Main thread: the monitor, made when it may be. The probe is never handed out: it is the
    // session's alone until it goes.
    KVHRMonitor* hrMonitor();
    // The monitor there is (or the probe while it probes), without making one.
    KVHRMonitor* monitor() const { return current(); }
    // Seconds after its last rate that a connected strap, or another source, counts as silent.
    static constexpr double kStrapSilence = 5;
    static constexpr double kWatchSilence = 60;
    // Main thread: a rate of at least 1, less than kStrapSilence old from a connected strap,
    // else less than kWatchSilence old.
    bool hrActive();
    // Any thread: merges samples (the monitor's, the watch's, the health store's), then tells
    // the main thread.
    void hrAddValues(const std::vector<HrValue>& vals);
    // Main thread: the user ends recording (a disconnect control, the settings switch).
    void userDisconnect();
    // Main thread: unless the user let it go, the monitor looks for the one it remembers, as
    // after a connection that ended by itself, and connects it as soon as it is seen: at once
    // when the monitor is ready, else once the support is known and the monitor reports ready.
    void reconnectRemembered();
    // Connected with a rate above 0: what the badge's "♥" shows.
    bool connectedWithValue() const;
    // A monitor connected to its selected strap: it wins over the watch.
    bool monitorConnected() const;
    // Main thread: the heart rate a watch measured (its message's text) and the end of it; both
    // ignored while a monitor is connected.
    void watchHr(const std::string& text);
    void watchHrStop();

    // KVHRMonitorConnectionDelegate, on the monitor's queue (hrStateChanged also on the main
    // thread, when the watch stops).
    void hrStateChanged() override;
    void hrValueChanged() override;

  private:
    void onMain(std::function<void()> work);
    // Main thread: frees the monitor there is, then makes one (a probe or the monitor) and puts
    // it in place before its first report can be read.
    void makeMonitor(std::vector<std::string> known, bool probe);
    // Main thread: takes the monitor out of its place under the lock and frees it outside: its
    // queue may be waiting for the lock. With `onlyFinishedProbe`, only a probe that has learned
    // the support goes.
    void freeMonitor(bool onlyFinishedProbe);
    // The monitor or probe whose reports count: a probe that has learned the support no longer
    // does. On the monitor's queue this is the reporting monitor or nothing.
    KVHRMonitor* current() const;
    // On a monitor's queue, with the state it reported: when the monitor is the probe, it stops
    // counting, the support is known and the main thread frees it. Whether it was the probe.
    bool finishProbe(int state);
    void valuesNotifyScreens();
    // Main thread: the scan a reconnection waits for, once the monitor is ready for it.
    void scanForRemembered();

    KVHRSessionHost& host_;
    KVHRRecorder& recorder_;
    bt::SimulatedRadio& radio_;
    fnd::RunLoop& mainLoop_;
    // The monitor reported a connection that has not ended yet.
    std::atomic<bool> wasConnected_{false};
    // A reconnection to the remembered monitor waits for the monitor to be ready.
    std::atomic<bool> reconnectWanted_{false};
    // Guards the three fields below. Held while a monitor is made: its queue reports only once
    // it is in place.
    mutable std::mutex making_;
    // The one monitor (or the probe before it), owned here alone; made, replaced and freed only
    // on the main thread. Who frees it is told by the fields below, never by its address, which
    // a later monitor may take.
    std::unique_ptr<KVHRMonitor> owned_;
    // `owned_` is the probe, which learns whether Bluetooth LE exists and is given to no screen.
    bool probing_ = false;
    // The probe has learned the support: its reports no longer count and the main thread frees
    // it unless a monitor took its place first.
    bool probeFinished_ = false;
    KVHRZoneAlert alert_;
    fnd::Lifetime lifetime_;
};
