/*
 * Checks how heart rates measured by a watch are fetched from the health store while a logged
 * session is on the screen. A poll asks the store for samples newer than the last one taken, the
 * store answers from its own thread, and the loop brings the answer back, so settle has to run
 * before results are read. The poll shares its last time and its output with the fixture through
 * the HrBuffers callbacks. The tests cover the time range asked for, the filter on the device
 * name, the conditions that prevent a poll, and the session clock started by the first one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/services/KVHKHeartRatePoll.h"
#include "Platform/bluetooth/SimulatedDevice.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Clock.h"
#include "Platform/health/HealthStore.h"
#include "Platform/health/QuantitySample.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using health::Quantity;
using health::Unit;

// The poll over the store stand-in with its thread, the sensors and timers of the screen
// context, a logged day on top and recorded heart-rate buffers.
class HKHeartRatePoll : public ::testing::Test {
  protected:
    HKHeartRatePoll() {
        ctx.setWatchPaired(true);
        // Read once, and the expected times are computed from it exactly, so the clock must not be
        // advanced before a test that compares them.
        now = fnd::clock().now();
        day.tmStart = now - 3600;
        auto clock = std::make_shared<KVTimerInfo>();
        // Slot 4 holds the session clock that the poll starts.
        ctx.prefs.timerInfo[4] = clock;
    }
    // Lets outstanding answers arrive while the poll, the store and the buffers still exist; the
    // members are destroyed after this body.
    ~HKHeartRatePoll() override { settle(); }

    void settle() {
        // One round may not be enough: work run by the loop can send the store another request,
        // whose answer then needs the loop again.
        for (int i = 0; i < 3; ++i) {
            store.waitUntilIdle();
            ctx.loop().runUntilIdle();
        }
    }
    void watchSample(double bpm, double at, const std::string& device = "Apple Watch") {
        // Start and end are the same, a reading at one moment.
        auto s = std::make_shared<health::QuantitySample>(
            health::SampleType::HeartRate, Quantity(Unit::CountPerMinute, bpm), at, at);
        s->deviceName = device;
        store.addOtherSamples({s});
    }
    // A strap the monitor knows, connected.
    void connectStrap() {
        ctx.probeBluetooth();
        bt::SimulatedDevice d;
        d.identifier = "5A1B-77";
        d.name = "Polar H10";
        d.services = {{"180D", {"2A37"}}};
        ctx.radio().addDevice(d);
        KVHRMonitor* monitor = ctx.hrMonitor();
        ASSERT_TRUE(monitor);
        ctx.settleHr();
        // The strap has to be in range and known before the scan, which is expected to connect to
        // it within the second that follows.
        monitor->setKnownDevices({"5A1B-77"});
        ASSERT_TRUE(monitor->scan());
        ctx.loop().advance(1);
        ctx.settleHr();
        ASSERT_EQ(monitor->state(), KVHRMonitor::Connected);
    }
    void poll(KVHKHeartRatePoll& p) {
        p.hkGetHrIfNeeded();
        settle();
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    kvtest::TempDir storeDir;
    health::HealthStore store{storeDir / "HealthStore.json", "local.kvtrainer"};
    ELDay day;
    bool dayOnTop = true;
    double now = 0;
    double lastTime = 0;
    std::vector<std::vector<HrValue>> added;
    // The callbacks read the last time, set it and take new values. Taking values moves the last
    // time to the final one, so the list must not be empty and has to be in ascending order.
    KVHKHeartRatePoll::HrBuffers buffers{[this] { return lastTime; },
                                         [this](double t) { lastTime = t; },
                                         [this](std::vector<HrValue> values) {
                                             lastTime = values.back().tm;
                                             added.push_back(std::move(values));
                                         }};
    // Declared after store, ctx and buffers because it is built from them.
    KVHKHeartRatePoll hrPoll{&store, ctx.context(),
                             [this]() -> const ELDay* { return dayOnTop ? &day : nullptr; },
                             buffers};
};

TEST_F(HKHeartRatePoll, AsksFromTheNewestSampleTakenAtMost12HoursBack) {
    // Times are seconds before now. A session begun 13 hours ago, 46800 s, is cut to 12 hours
    // before the end of the range; that end is now - 1, which gives 43200 + 1.
    struct Case {
        const char* name;
        double tmStartAgo, lastTimeAgo, daySampleAgo;  // 0: none
        double expectedFromAgo;
    } cases[] = {
        {"first poll", 3600, 0, 0, 3600},
        {"session 13 h ago", 13 * 3600, 0, 0, 43200 + 1},
        {"a sample taken", 3600, 600, 0, 600},
        {"the day's own samples", 3600, 0, 900, 900},
    };
    for (const auto& c : cases) {
        day.tmStart = now - c.tmStartAgo;
        lastTime = c.lastTimeAgo > 0 ? now - c.lastTimeAgo : 0;
        day.hrVals.clear();
        if (c.daySampleAgo > 0) day.hrVals.emplace_back(now - c.daySampleAgo, 120);
        poll(hrPoll);
        const auto query = store.lastQuery();
        ASSERT_TRUE(query) << c.name;
        EXPECT_EQ(query->type, health::SampleType::HeartRate);
        EXPECT_DOUBLE_EQ(query->from, now - c.expectedFromAgo) << c.name;
        EXPECT_DOUBLE_EQ(query->to, now - 1) << c.name;
        EXPECT_EQ(query->limit, 0u);
        EXPECT_FALSE(query->ownSourceOnly);
        // With no last time set, the poll takes it from the day's own values, here 900 s back, and
        // stores it through the buffers.
        if (c.daySampleAgo > 0) EXPECT_DOUBLE_EQ(lastTime, now - c.daySampleAgo);
    }
}

TEST_F(HKHeartRatePoll, TakesTheWatchsNewSamplesInOrderRounded) {
    // The lower bound is exclusive: the sample at exactly this time is not taken again.
    lastTime = now - 600;
    watchSample(99, now - 600);  // taken already
    watchSample(72.5, now - 500);
    watchSample(80, now - 450, "iPhone");
    watchSample(81, now - 420, "");
    watchSample(72.4, now - 400, "apple watch series 5");
    watchSample(90, now - 300, "APPLE WATCH");
    poll(hrPoll);
    ASSERT_EQ(added.size(), 1u);
    // 72.5 rounds up to 73 and 72.4 down to 72. The device name matches in any case and may go on
    // after "apple watch", while "iPhone" and a sample without a name are left out.
    EXPECT_EQ(added[0], (std::vector<HrValue>{{now - 500, 73}, {now - 400, 72}, {now - 300, 90}}));
    // Nothing new: no call.
    poll(hrPoll);
    EXPECT_EQ(added.size(), 1u);
}

// Each case breaks one condition and keeps the other three, so a failure points to the condition
// that is no longer checked.
TEST_F(HKHeartRatePoll, PollsOnlyWhileTheWatchMeasuresALoggedSession) {
    watchSample(72, now - 100);
    struct Case {
        const char* name;
        bool watch, withStore, onTop;
        // Used as a switch here: 1 puts the start an hour back, 0 leaves the day without one.
        double tmStart;
    } cases[] = {
        {"watch inactive", false, true, true, 1},
        {"no store", true, false, true, 1},
        {"another top screen", true, true, false, 1},
        {"a day without start", true, true, true, 0},
    };
    for (const auto& c : cases) {
        ctx.setWatchPaired(c.watch);
        dayOnTop = c.onTop;
        day.tmStart = c.tmStart > 0 ? now - 3600 : 0;
        KVHKHeartRatePoll casePoll{c.withStore ? &store : nullptr, ctx.context(),
                                   [this]() -> const ELDay* { return dayOnTop ? &day : nullptr; },
                                   buffers};
        poll(casePoll);
        // The store is shared by the cases and remembers its last query, so this also holds for
        // the cases before.
        EXPECT_FALSE(store.lastQuery()) << c.name;
        EXPECT_FALSE(ctx.called("startTimer")) << c.name;
    }
}

TEST_F(HKHeartRatePoll, AConnectedMonitorMakesNoQuery) {
    connectStrap();
    poll(hrPoll);
    EXPECT_FALSE(store.lastQuery());
}

TEST_F(HKHeartRatePoll, AMonitorConnectingWhileTheQueryRunsDropsItsResults) {
    watchSample(72, now - 100);
    // Holds the answer back so that the strap connects between question and answer. The monitor
    // therefore has to be checked again when the samples arrive, not just before asking.
    store.suspend();
    hrPoll.hkGetHrIfNeeded();
    connectStrap();
    store.resume();
    settle();
    EXPECT_TRUE(added.empty());
}

TEST_F(HKHeartRatePoll, TheFirstPollStartsTheSessionClockOnce) {
    poll(hrPoll);
    auto& clock = *ctx.prefs.timerInfo[4];
    ASSERT_EQ(ctx.callsNamed("startTimer").size(), 1u);
    EXPECT_EQ(ctx.callsNamed("startTimer")[0].args[0], "4");
    EXPECT_EQ(clock.seconds, 99999999);
    ASSERT_NE(clock.tmStart, 0);
    const double started = clock.tmStart;

    // A changed length and five seconds on the clock make a second start visible: it would put
    // back 99999999 or move tmStart.
    clock.seconds = 600;
    ctx.loop().advance(5);
    poll(hrPoll);
    EXPECT_EQ(ctx.callsNamed("startTimer").size(), 1u);
    EXPECT_EQ(clock.seconds, 600);
    EXPECT_EQ(clock.tmStart, started);
}

}  // namespace
