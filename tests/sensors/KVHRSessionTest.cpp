#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/sensors/KVHRSessionHost.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/bluetooth/StrapReplay.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "tests/support/FixtureText.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kStart = 800000000;

// The timer driver, screens and preferences as the session sees them; it checks that each call
// comes on the main thread.
class FakeHost : public KVHRSessionHost {
  public:
    bool hrClockRunning() const override { return clock4; }
    void startHrClock() override {
        note("startHrClock");
        clock4 = true;
    }
    void stopHrClock(double) override {
        note("stopHrClock");
        clock4 = false;
    }
    bool training() const override { return clock3 || clock0; }
    KVHRZoneAlert::Zone hrZone() const override { return zone; }
    void hrStateNotifyScreens() override { note("hrStateChanged"); }
    void hrValueNotifyScreens() override { note("hrValueChanged"); }
    void showHeartOnBadge(bool h) override { heart = h; }
    bool applicationActive() const override { return active; }
    void scheduleZoneNotification(const KVHRZoneAlert::Notification& n) override {
        note("notify beep " + std::to_string(n.beep));
    }
    bool hrMonitorOn() const override { return true; }
    std::string hrDevices() const override { return device; }
    void rememberHrDevice(const std::string& id) override {
        note("remember");
        device = id;
    }

    long count(const std::string& call) const {
        return std::count(calls.begin(), calls.end(), call);
    }

    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> calls;
    int offMain = 0;
    bool clock4 = false, clock3 = false, clock0 = false, heart = false, active = true;
    KVHRZoneAlert::Zone zone;
    std::string device;

  private:
    void note(std::string call) {
        if (std::this_thread::get_id() != mainThread) ++offMain;
        calls.push_back(std::move(call));
    }
};

class KVHRSessionTest : public ::testing::Test {
  protected:
    KVHRSessionTest() : loop(clock) {
        fnd::setMainLoop(&loop);
        recorder.hrOpenDb(dir.path(), KV_BUNDLE_DIR);
    }
    ~KVHRSessionTest() override {
        replay.reset();
        session.reset();
        loop.runUntilIdle();
        fnd::setMainLoop(nullptr);
    }

    // Lets the monitor's queue and the main loop run until neither has work left.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            if (KVHRMonitor* m = session->monitor()) m->centralQueue().barrier();
            loop.runUntilIdle();
        }
    }
    void probe() {
        session->startProbe();
        settle();
        host.calls.clear();
    }
    bt::RecordedStrap intervals() {
        return std::get<bt::RecordedStrap>(
            bt::RecordedStrap::parse(kvtest::fixtureText("sensors/intervals-20min.strap")));
    }
    // A connected strap that the monitor found by itself as the remembered device.
    void connectStrap(const bt::RecordedStrap& strap) {
        host.device = strap.identifier;
        replay = std::make_unique<bt::StrapReplay>(radio, strap, loop);
        ASSERT_TRUE(session->hrMonitor());
        settle();
        ASSERT_TRUE(session->hrMonitor()->scan());
        settle();
        ASSERT_EQ(session->hrMonitor()->state(), KVHRMonitor::Connected);
    }
    std::vector<std::vector<std::string>> rows() {
        return kvtest::storedRows((dir / "kvhr.db3").string(),
                                  "SELECT dtstart,dtend FROM hr ORDER BY dtstart");
    }

    kvtest::TempDir dir;
    fnd::ManualClock clock{kStart};
    fnd::ManualRunLoop loop;
    bt::SimulatedRadio radio;
    KVHRRecorder recorder{loop};
    FakeHost host;
    std::unique_ptr<KVHRSession> session =
        std::make_unique<KVHRSession>(host, recorder, radio, loop);
    std::unique_ptr<bt::StrapReplay> replay;
};

TEST_F(KVHRSessionTest, TheProbeLearnsTheSupportAndTellsNoScreen) {
    struct Case {
        bt::ManagerState radioState;
        int support;
    } cases[] = {{bt::ManagerState::PoweredOn, 2},
                 {bt::ManagerState::PoweredOff, 2},
                 {bt::ManagerState::Unsupported, 1}};
    for (const auto& c : cases) {
        radio.setState(c.radioState);
        session->startProbe();
        settle();
        EXPECT_EQ(recorder.btleSupportState.load(), c.support);
        EXPECT_FALSE(session->monitor());
        EXPECT_EQ(host.count("hrStateChanged"), 0);
    }
    // Unsupported: no monitor is ever made.
    EXPECT_FALSE(session->hrMonitor());
}

// The log asks for the monitor (and the badge whether it is connected) while the probe's end is
// still on its way to the main thread, round after round: a new monitor may be made where the
// probe was, and the probe's end must free the probe, never the monitor given to the log.
TEST_F(KVHRSessionTest, TheProbesEndNeverFreesTheMonitorTheLogWasGiven) {
    radio.setState(bt::ManagerState::Unknown);
    session->startProbe();
    settle();
    EXPECT_TRUE(session->monitor());
    EXPECT_FALSE(session->hrMonitor()) << "the probe is given to no screen";
    radio.setState(bt::ManagerState::PoweredOn);
    settle();
    for (int round = 0; round < 200; ++round) {
        session->startProbe();
        while (recorder.btleSupportState.load() == 0) std::this_thread::yield();
        KVHRMonitor* asked = session->hrMonitor();
        ASSERT_TRUE(asked);
        loop.runUntilIdle();
        ASSERT_EQ(session->monitor(), asked) << "round " << round;
        EXPECT_FALSE(session->connectedWithValue());
        asked->centralQueue().barrier();
        EXPECT_EQ(asked->state(), KVHRMonitor::Ready);
        EXPECT_FALSE(asked->selectedPeripheral());
    }
}

TEST_F(KVHRSessionTest, TheFirstSampleFromAnySourceStartsTheHeartRateClock) {
    probe();
    session->hrAddValues({HrValue(kStart, 120)});  // from the watch, on the main thread
    settle();
    session->hrAddValues({HrValue(kStart + 1, 121)});
    settle();
    EXPECT_EQ(host.count("startHrClock"), 1);
    EXPECT_EQ(host.count("hrValueChanged"), 2);
    EXPECT_TRUE(session->hrActive());
    EXPECT_FALSE(host.heart) << "no monitor is connected";
}

// The watch measures before any screen makes the monitor: the monitor's first report (ready,
// never connected) leaves the watch's rate and its clock running.
TEST_F(KVHRSessionTest, AMonitorThatWasNeverConnectedDoesNotStopTheWatchsRate) {
    probe();
    session->hrAddValues({HrValue(kStart, 120)});
    settle();
    host.calls.clear();
    ASSERT_TRUE(host.clock4);
    ASSERT_TRUE(session->hrMonitor());
    settle();
    ASSERT_EQ(session->monitor()->state(), KVHRMonitor::Ready);
    EXPECT_EQ(host.count("stopHrClock"), 0);
    EXPECT_TRUE(host.clock4);
    EXPECT_EQ(recorder.hrValsToGraph().back().val, 120);
    EXPECT_EQ(host.count("hrStateChanged"), 1) << "the screens still learn the monitor's state";
}

TEST_F(KVHRSessionTest, AStrapRecordsShowsTheHeartAndAUserDisconnectLeavesTheMonitorIdle) {
    probe();
    connectStrap(intervals());
    EXPECT_EQ(host.count("remember"), 1);
    EXPECT_EQ(host.count("startHrClock"), 1);
    for (int s = 0; s < 130; ++s) {
        loop.advance(1);
        settle();
    }
    EXPECT_TRUE(host.heart);
    const auto stored = rows().size();
    EXPECT_EQ(stored, 130u / (KVHRRecorder::kSecsToSave + 1));
    EXPECT_EQ(host.offMain, 0);

    session->userDisconnect();
    settle();
    EXPECT_EQ(session->monitor()->state(), KVHRMonitor::Ready);
    EXPECT_FALSE(session->monitor()->selectedPeripheral());
    EXPECT_EQ(recorder.hrLastVal(), 0);
    EXPECT_FALSE(host.heart);
    EXPECT_FALSE(host.clock4);
    EXPECT_EQ(recorder.hrValsToGraph().back().val, 0);
    EXPECT_EQ(rows().size(), stored + 1) << "the rest is written at the disconnection";
    EXPECT_FALSE(session->hrActive());
}

// The strap may send a reading or two before it lets go: the person has ended its recording.
TEST_F(KVHRSessionTest, AReadingAfterAUserDisconnectIsNotTaken) {
    probe();
    connectStrap(intervals());
    loop.advance(5);
    settle();
    const auto taken = recorder.hrValsToGraph().size();
    session->userDisconnect();
    host.clock4 = false;
    host.calls.clear();
    session->hrValueChanged();
    settle();
    EXPECT_EQ(host.count("startHrClock"), 0);
    EXPECT_EQ(host.count("hrValueChanged"), 0);
    EXPECT_LE(recorder.hrValsToGraph().size(), taken + 1) << "only the disconnection's mark";
    EXPECT_EQ(recorder.hrValsToGraph().back().val, 0);
}

TEST_F(KVHRSessionTest, AnUnexpectedDisconnectionScansAgainOnlyWhileTheWorkoutClockRuns) {
    probe();
    connectStrap(intervals());
    loop.advance(5);
    settle();
    const std::string id = replay->strap().identifier;
    radio.dropConnections(id);
    settle();
    EXPECT_EQ(session->monitor()->state(), KVHRMonitor::Ready) << "nobody trains";
    // Connected again by hand, then lost while the workout clock runs: it comes back by itself.
    session->monitor()->scan();
    settle();
    ASSERT_EQ(session->monitor()->state(), KVHRMonitor::Connected);
    host.clock3 = true;
    radio.dropConnections(id);
    settle();
    EXPECT_EQ(session->monitor()->state(), KVHRMonitor::Connected);
    EXPECT_GE(host.count("stopHrClock"), 2);
}

// The strap leaves range during a run (a workout's, or a move timed alone as a day added in the
// history times it) and comes back a while later: it is connected again as soon as it
// advertises, and the recording misses only the gap.
TEST_F(KVHRSessionTest, AStrapBackInRangeDuringARunIsConnectedAgain) {
    struct Case {
        bool workoutClock, moveTimer;
        double away;
    } cases[] = {{false, true, 25}, {false, true, 180}, {true, false, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + (c.workoutClock ? " workout" : " move"));
        host.clock3 = c.workoutClock;
        host.clock0 = c.moveTimer;
        probe();
        connectStrap(intervals());
        for (int s = 0; s < 40; ++s) {
            loop.advance(1);
            settle();
        }
        const double left = clock.now();
        replay.reset();  // out of range
        for (int s = 0; s < c.away; ++s) {
            loop.advance(1);
            settle();
        }
        ASSERT_EQ(session->monitor()->state(), KVHRMonitor::Ready);
        const double back = clock.now();
        replay = std::make_unique<bt::StrapReplay>(radio, intervals(), loop);
        for (int s = 0; s < 20; ++s) {
            loop.advance(1);
            settle();
        }
        EXPECT_EQ(session->monitor()->state(), KVHRMonitor::Connected);
        EXPECT_TRUE(host.heart);
        recorder.hrSave();
        const auto stored = recorder.hrLoadFromTime(back, clock.now() + 1);
        ASSERT_TRUE(stored);
        const auto taken = std::count_if(stored->begin(), stored->end(), [&](const HrValue& v) {
            return v.tm >= back && v.val > 0;
        });
        EXPECT_GE(taken, 15) << "the rate after the gap is recorded";
        const auto gap = recorder.hrLoadFromTime(left + 1, back - 1);
        ASSERT_TRUE(gap);
        EXPECT_EQ(std::count_if(gap->begin(), gap->end(),
                                [&](const HrValue& v) {
                                    return v.tm > left + 1 && v.tm < back && v.val > 0;
                                }),
                  0);
        session->userDisconnect();
        settle();
        replay.reset();
        recorder.hrUserDisconnect = false;
    }
}

// A strap gone for good while the workout clock runs: its rate leaves the banner with the
// connection, as the badge's heart does, not a minute later.
TEST_F(KVHRSessionTest, AStrapGoneForGoodLeavesNoRateBehind) {
    probe();
    connectStrap(intervals());
    loop.advance(5);
    settle();
    ASSERT_TRUE(session->hrActive());
    host.clock3 = true;
    // Out of range: its connection ends with an error and it never advertises again.
    replay.reset();
    loop.advance(2);
    settle();
    EXPECT_FALSE(host.heart);
    EXPECT_EQ(recorder.hrLastVal(), 0);
    EXPECT_FALSE(session->hrActive());
}

// A strap that stays connected but sends nothing (lost contact with the skin, a flat battery)
// shows no rate a few seconds after its last one, and shows one again with its next value.
TEST_F(KVHRSessionTest, AConnectedStrapFallenSilentShowsNoRate) {
    probe();
    bt::RecordedStrap strap = intervals();
    // Silent from 10 s to 70 s after notification went on.
    std::erase_if(strap.values, [](const auto& v) { return v.offset >= 10 && v.offset < 70; });
    connectStrap(strap);
    struct Step {
        double at;
        bool active;
    } steps[] = {{5, true}, {13, true}, {16, false}, {40, false}, {69, false}, {72, true}};
    double t = 0;
    for (const auto& step : steps) {
        while (t < step.at) {
            loop.advance(1);
            settle();
            ++t;
        }
        EXPECT_EQ(session->hrActive(), step.active) << step.at;
    }
    EXPECT_EQ(session->monitor()->state(), KVHRMonitor::Connected);
}

TEST_F(KVHRSessionTest, TheBackgroundAlertBeepsByTheZone) {
    probe();
    host.active = false;
    host.zone = {0, 140, 156, 1.0};
    session->hrAddValues({HrValue(kStart, 158)});
    settle();
    loop.advance(3);
    session->hrAddValues({HrValue(kStart + 3, 150)});
    settle();
    loop.advance(3);
    session->hrAddValues({HrValue(kStart + 6, 130)});
    settle();
    EXPECT_EQ(host.count("notify beep 5"), 1);
    EXPECT_EQ(host.count("notify beep 4"), 1);
}

// A strap at a thousand readings a second on the monitor's queue while the main thread ticks,
// copies the graph, adds watch samples and scans: nothing waits for ever, and the buffers and
// the rows stay in time order.
TEST_F(KVHRSessionTest, StressOfTheStrapAndTheMainThread) {
    probe();
    bt::RecordedStrap strap{"Fast", "9D4F0C21-3B6A-4E8D-A1F5-C07E2B9D4A63", -60, {}};
    for (int i = 0; i < 2000; ++i)
        strap.values.push_back({i * 0.001, {0x00, static_cast<std::uint8_t>(80 + i % 90)}});
    connectStrap(strap);
    size_t graphed = 0;
    for (int step = 0; step < 2000; ++step) {
        loop.advance(0.001);
        graphed += recorder.hrValsToGraph().size() > 0;
        if (step % 100 == 0) session->hrAddValues({HrValue(loop.now() - 0.0005, 150)});
        if (step % 250 == 0) session->hrMonitor()->scan();
    }
    loop.advance(1);
    settle();
    EXPECT_GT(graphed, 0u);
    auto inOrder = [](const std::vector<HrValue>& v) {
        return std::is_sorted(v.begin(), v.end(),
                              [](const HrValue& a, const HrValue& b) { return a.tm < b.tm; });
    };
    EXPECT_TRUE(inOrder(recorder.hrValsToGraph()));
    EXPECT_TRUE(inOrder(recorder.hrValsToSave()));
    const auto stored = rows();
    for (size_t i = 1; i < stored.size(); ++i)
        EXPECT_LE(std::stod(stored[i - 1][1]), std::stod(stored[i][0]));
    EXPECT_EQ(host.offMain, 0);
}

}  // namespace
