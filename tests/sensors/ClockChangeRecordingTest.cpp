/*
 * Records a short run that crosses a change of the local clock, once as heart rate readings and
 * once as a track, and reads it back. Halfway through, the recorder or store is dropped and a
 * second one goes on in the same directory. Each test does the same with a run an hour earlier,
 * which ends before the change, and expects the two results to agree. Both tests run for the
 * spring and the autumn change, with the time zone set to Berlin by the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/entities/GpsCombo.h"
#include "Classes/sensors/KVGpsStore.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/SensorStoresCheck.h"

namespace {

// The instants Europe/Berlin changes its clocks in 2026, both at 01:00 UTC.
constexpr double kSpringChange = 796438800;  // 02:00 CET becomes 03:00 CEST
// These are seconds on a scale that has no jump; the two instants lie exactly 210 days apart. Only
// local time skips or repeats an hour, so a difference in the stored data would come from a
// conversion to local time.
constexpr double kAutumnChange = 814582800;  // 03:00 CEST becomes 02:00 CET

// A run of 3:40 from 92 s before the change (02:58:28 summer time in the autumn); the program
// is killed 150 s in, after the change, and started again.
constexpr double kBefore = 92;
// In seconds, and with a reading a second also the number of readings.
constexpr int kLength = 220;
// 150 - 92 = 58 s after the change, which leaves 70 s for the second recorder or store.
constexpr int kKilledAt = 150;

// A strap's reading a second, and a track with fixes 3 to 10 s apart that zigzags, so that the
// store keeps every fix.
std::vector<HrValue> strap(double start) {
    std::vector<HrValue> out;
    for (int i = 0; i < kLength; ++i) out.emplace_back(start + i, 120 + i % 9);
    return out;
}

std::vector<KVLocation> track(double start) {
    std::vector<KVLocation> out;
    // The step uses i before it is raised, so the fixes lie at 0, 3, 7, 12, 18, 25, 33, 42, 52 s
    // and so on, eight of them every 52 s. That makes 35 fixes in 220 s. Latitude grows steadily
    // while longitude switches between two values.
    for (int i = 0, t = 0; t < kLength; t += 3 + i % 8, ++i)
        out.emplace_back(start + t, 48 + i * 2e-5, 11 + (i % 2) * 3e-5, 500);
    return out;
}

double meters(const std::vector<KVLocation>& points) {
    // Adds up the legs between neighbours; a track of no or one point gives 0.
    double sum = 0;
    for (size_t i = 1; i < points.size(); ++i)
        sum += GpsCombo::metersFromLocation(points[i - 1], points[i]);
    return sum;
}

class ClockChangeRecording : public ::testing::TestWithParam<double> {
  protected:
    // The initializer of savedZone_ has already run when this body starts, so it holds the zone
    // from before the change and the destructor can put that back.
    ClockChangeRecording() { EXPECT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin")); }
    ~ClockChangeRecording() override { fnd::TimeZone::setCurrent(savedZone_); }

    // The strap's readings of the run from `start`, recorded with the kill, read back.
    std::vector<HrValue> recordHr(double start) {
        kvtest::TempDir dir;
        const auto readings = strap(start);
        {
            KVHRRecorder killed(loop);
            killed.hrOpenDb(dir.path(), KV_BUNDLE_DIR);
            // One reading a call, as a strap delivers them. This recorder closes without hrSave(),
            // so its 150 readings must have been kept by hrAddValues() and closing alone.
            for (int i = 0; i < kKilledAt; ++i) killed.hrAddValues({readings[i]});
            killed.hrCloseDb();
        }
        KVHRRecorder again(loop);
        again.hrOpenDb(dir.path(), KV_BUNDLE_DIR);
        for (int i = kKilledAt; i < kLength; ++i) again.hrAddValues({readings[i]});
        again.hrSave();
        // The end is the time of the last reading, start + 219, so that reading has to be included
        // for all 220 to come back.
        const auto loaded = again.hrLoadFromTime(start, start + kLength - 1);
        again.hrCloseDb();
        kvtest::expectSensorStoresHold(dir.path());
        // A failed load becomes an empty list, which the callers' check of the size then reports.
        return loaded.value_or(std::vector<HrValue>{});
    }

    // The track of the run from `start`, saved in batches of five fixes with the kill, read back.
    std::vector<KVLocation> recordTrack(double start) {
        kvtest::TempDir dir;
        const auto fixes = track(start);
        // `next` is taken by reference and lives outside both stores, so the second goes on with
        // the first fix the killed one did not get.
        auto saveFrom = [&](KVGpsStore& store, size_t& next, double until) {
            while (next < fixes.size() && fixes[next].time < until) {
                std::vector<KVLocation> batch;
                // A batch is cut short at `until`: the 24 fixes before the kill go out as 5, 5, 5,
                // 5 and 4, the other 11 as 5, 5 and 1.
                while (batch.size() < 5 && next < fixes.size() && fixes[next].time < until)
                    batch.push_back(fixes[next++]);
                store.gpsSave(batch, nullptr);
            }
        };
        size_t next = 0;
        {
            // Goes out of scope without a call of gpsCloseDb(), unlike the second store.
            KVGpsStore killed;
            killed.gpsOpenDb(dir.path(), KV_BUNDLE_DIR);
            saveFrom(killed, next, start + kKilledAt);
        }
        KVGpsStore again;
        again.gpsOpenDb(dir.path(), KV_BUNDLE_DIR);
        saveFrom(again, next, start + kLength);
        GpsCombo combo;
        again.gpsCombo(&combo, start, start + kLength);
        again.gpsCloseDb();
        kvtest::expectSensorStoresHold(dir.path());
        // With 0 for both times the whole track is expected, as the callers compare its size with
        // that of all fixes.
        return combo.locationsFromTime(0, 0);
    }

    fnd::ManualClock clock{GetParam()};
    fnd::ManualRunLoop loop{clock};

  private:
    std::string savedZone_ = fnd::TimeZone::current().id();
};

TEST_P(ClockChangeRecording, TheStrapsReadingsReadBackWholeAsAnHourEarlier) {
    const double start = GetParam() - kBefore;
    const auto across = recordHr(start);
    // Starts 3692 s before the change and has its last reading 3473 s before it, so it never meets
    // the change. Each recording has its own directory, so the two runs cannot mix.
    const auto earlier = recordHr(start - 3600);
    ASSERT_EQ(across.size(), static_cast<size_t>(kLength));
    ASSERT_EQ(earlier.size(), across.size());
    for (int i = 0; i < kLength; ++i) {
        // Times are compared exactly, which works because they are whole seconds that a double
        // holds without rounding.
        EXPECT_EQ(across[i].tm, start + i) << i;
        EXPECT_EQ(across[i].val, earlier[i].val) << i;
        EXPECT_EQ(earlier[i].tm, start - 3600 + i) << i;
    }
}

TEST_P(ClockChangeRecording, TheTrackReadsBackWholeWithTheDistanceOfAnHourEarlier) {
    const double start = GetParam() - kBefore;
    const auto fixes = track(start);
    const auto across = recordTrack(start);
    const auto earlier = recordTrack(start - 3600);
    ASSERT_EQ(across.size(), fixes.size());
    ASSERT_EQ(earlier.size(), fixes.size());
    for (size_t i = 0; i < fixes.size(); ++i) {
        EXPECT_NEAR(across[i].time, fixes[i].time, 0.05) << i;
        EXPECT_NEAR(earlier[i].time, fixes[i].time - 3600, 0.05) << i;
    }
    // Without this, two tracks whose distances were both 0 would pass the comparison below.
    EXPECT_GT(meters(across), 0);
    EXPECT_NEAR(meters(across), meters(earlier), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Berlin, ClockChangeRecording,
                         ::testing::Values(kSpringChange, kAutumnChange), [](const auto& info) {
                             return info.param == kSpringChange ? "Spring" : "Autumn";
                         });

}  // namespace
