#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/RecordedStrap.h"
#include "Platform/bluetooth/StrapReplay.h"
#include "tests/sensors/MonitorFixture.h"
#include "tests/support/FixtureText.h"

namespace {

using bt::RecordedStrap;

RecordedStrap fixtureStrap(const std::string& name) {
    auto parsed = RecordedStrap::parse(kvtest::fixtureText("sensors/" + name));
    return std::get<RecordedStrap>(parsed);
}

// The rates a monitor reports for the values: every one, short values skipped.
std::vector<int> reportedRates(const RecordedStrap& strap) {
    std::vector<int> out;
    for (const auto& v : strap.values)
        if (auto rate = KVHRMonitor::heartRate(v.bytes)) out.push_back(*rate);
    return out;
}

using StrapReplayMonitorTest = MonitorFixture;

TEST_F(StrapReplayMonitorTest, TheDropOutStrapPlaysOnTheMainLoopsClockAndLeavesAtItsEnd) {
    const auto strap = fixtureStrap("dropout.strap");
    bt::StrapReplay replay(radio, strap, loop);
    makeMonitor({strap.identifier});
    ASSERT_TRUE(monitor->scan());
    settle();
    ASSERT_TRUE(replay.isPlaying());
    loop.advance(40);
    settle();
    // Contact was lost at 30 s and the strap is silent until 52 s.
    EXPECT_EQ(monitor->hr(), 0);
    EXPECT_EQ(monitor->state(), KVHRMonitor::Connected);
    loop.advance(70);
    settle();
    EXPECT_EQ(delegate.rates(), reportedRates(strap));
    EXPECT_EQ(delegate.calls().back(), "state 2");
    EXPECT_TRUE(radio.devices().empty());
}

// Scans, stops and copies of the list from the main thread while a strap sends a thousand values
// a second on the monitor's queue: nothing waits for ever, nothing is lost or doubled.
TEST_F(StrapReplayMonitorTest, MainThreadCallsWhileAStrapSendsAtAKilohertz) {
    RecordedStrap strap{"Fast", kA, -60, {}};
    std::vector<int> expected;
    for (int i = 0; i < 2000; ++i) {
        const int rate = 60 + i % 100;
        strap.values.push_back({i * 0.001, {0x00, static_cast<std::uint8_t>(rate)}});
        expected.push_back(rate);
    }
    auto replay = std::make_unique<bt::StrapReplay>(radio, strap, loop);
    makeMonitor({kA});
    ASSERT_TRUE(monitor->scan());
    settle();
    ASSERT_TRUE(replay->isPlaying());
    size_t copies = 0;
    for (int step = 0; step < 2000; ++step) {
        loop.advance(0.001);
        if (step % 20 == 0) {
            monitor->scan();
            monitor->stopScan();
            for (const auto& [id, entry] : monitor->peripherals()) {
                ASSERT_TRUE(entry.peripheral);
                EXPECT_EQ(entry.peripheral->identifier(), id);
                ++copies;
            }
        }
    }
    loop.advance(0.1);
    settle();
    EXPECT_GT(copies, 0u);
    EXPECT_EQ(delegate.rates(), expected);
    EXPECT_EQ(delegate.offQueue(), 0);

    // Again, and the user disconnects half-way: what came is the start, each value once.
    delegate.clear();
    replay = std::make_unique<bt::StrapReplay>(radio, strap, loop);
    ASSERT_TRUE(monitor->scan());
    settle();
    for (int step = 0; step < 1000; ++step) {
        loop.advance(0.001);
        if (step == 500) monitor->disconnect();
    }
    settle();
    const auto rates = delegate.rates();
    ASSERT_GE(rates.size(), 400u);
    ASSERT_LT(rates.size(), 1000u);
    EXPECT_TRUE(std::equal(rates.begin(), rates.end(), expected.begin()));
    EXPECT_EQ(monitor->state(), KVHRMonitor::Ready);
    EXPECT_FALSE(replay->isPlaying());
}

}  // namespace
