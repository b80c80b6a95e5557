#include "Classes/sensors/KVGpsFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Classes/entities/GpsCombo.h"

namespace {

constexpr double kConnected = 1000;

// A good fix `step` steps north of the start (about 1.1 m each), `at` seconds after connecting.
KVLocation gpsFix(double at, double step, double hAcc = 5, double vAcc = 10) {
    return KVLocation(kConnected + at, 48 + step * 1e-5, 11, 500, hAcc, vAcc);
}

KVGpsFilter connectedFilter() {
    KVGpsFilter f;
    f.setGpsLastConnected(kConnected);
    return f;
}

}  // namespace

TEST(KVGpsFilter, GatesDropUnsureStaleAndCrowdedFixes) {
    const struct {
        const char* what;
        std::vector<std::vector<KVLocation>> deliveries;
        int acH, acV;
        size_t accepted;
    } cases[] = {
        {"horizontal accuracy 0 even without limits", {{gpsFix(10, 0, 0)}}, 0, 0, 0},
        {"horizontal beyond the limit", {{gpsFix(10, 0, 11)}}, 10, 25, 0},
        {"horizontal at the limit", {{gpsFix(10, 0, 10)}}, 10, 25, 1},
        {"vertical -1 passes with 25", {{gpsFix(10, 0, 5, -1)}}, 10, 25, 1},
        {"vertical beyond the limit", {{gpsFix(10, 0, 5, 26)}}, 10, 25, 0},
        {"older than the connection", {{gpsFix(-0.1, 0)}}, 10, 25, 0},
        {"at the connection", {{gpsFix(0, 0)}}, 10, 25, 1},
        {"0.8 s after the last accepted", {{gpsFix(10, 0)}, {gpsFix(10.8, 1)}}, 10, 25, 1},
        {"0.9 s after the last accepted", {{gpsFix(10, 0)}, {gpsFix(10.9, 1)}}, 10, 25, 2},
        {"one delivery 0.1 s apart",
         {{gpsFix(10, 0)}, {gpsFix(11, 1), gpsFix(11.1, 2)}},
         10,
         25,
         3},
    };
    for (const auto& c : cases) {
        auto f = connectedFilter();
        for (const auto& d : c.deliveries) f.didUpdateLocations(d, c.acH, c.acV, nullptr);
        EXPECT_EQ(f.gpsValsRaw().size(), c.accepted) << c.what;
    }
}

TEST(KVGpsFilter, FiveFixesGiveTheFirstMedoid) {
    auto f = connectedFilter();
    for (int i = 0; i < 4; ++i) f.didUpdateLocations({gpsFix(10 + i, i)}, 10, 25, nullptr);
    EXPECT_TRUE(f.gpsValsToSaveNew().empty());
    f.didUpdateLocations({gpsFix(14, 4)}, 10, 25, nullptr);
    ASSERT_EQ(f.gpsValsToSaveNew().size(), 1u);
    EXPECT_DOUBLE_EQ(f.gpsValsToSaveNew()[0].time, kConnected + 12);  // the middle one
    // The track starts with the fixes before it, as they are.
    ASSERT_EQ(f.gpsValsToSave().size(), 2u);
    EXPECT_DOUBLE_EQ(f.gpsValsToSave()[0].time, kConnected + 10);
    EXPECT_EQ(f.gpsValsRaw().size(), 4u);
    EXPECT_DOUBLE_EQ(f.gpsLocLast()->time, kConnected + 14);
}

TEST(KVGpsFilter, ThreeFixesInOnePlaceLoseTheSecond) {
    auto f = connectedFilter();
    f.didUpdateLocations(
        {gpsFix(10, 0), gpsFix(11, 0), gpsFix(12, 0), gpsFix(13, 3), gpsFix(14, 4)}, 10, 25,
        nullptr);
    EXPECT_TRUE(f.gpsValsToSaveNew().empty());
    ASSERT_EQ(f.gpsValsRaw().size(), 4u);
    EXPECT_DOUBLE_EQ(f.gpsValsRaw()[1].time, kConnected + 12);
}

TEST(KVGpsFilter, ThreeCloseMedoidsBecomeTheirMeanAndSpreadOnesStayAsTheyAre) {
    GpsCombo live;
    auto f = connectedFilter();
    // Medoids at 12, 13 and 14 s, after the track's first fixes at 10 and 11 s.
    f.didUpdateLocations({gpsFix(10, 0), gpsFix(11, 1), gpsFix(12, 2), gpsFix(13, 3), gpsFix(14, 4),
                          gpsFix(15, 5), gpsFix(16, 6)},
                         10, 25, &live);
    ASSERT_EQ(f.gpsValsToSave().size(), 3u);
    const KVLocation mean = f.gpsValsToSave()[2];
    EXPECT_DOUBLE_EQ(mean.time, kConnected + 13);
    EXPECT_NEAR(mean.lat, 48 + 3e-5, 1e-12);
    EXPECT_EQ(mean.hAcc, 0);
    EXPECT_EQ(mean.vAcc, 0);
    EXPECT_EQ(live.agr().count(), 3);
    EXPECT_TRUE(f.gpsValsToSaveNew().empty());

    // Medoids at 12, 13 and 20 s: 7 s apart, all three pass unchanged.
    auto g = connectedFilter();
    GpsCombo live2;
    g.didUpdateLocations({gpsFix(10, 0), gpsFix(11, 1), gpsFix(12, 2), gpsFix(13, 3), gpsFix(20, 4),
                          gpsFix(21, 5), gpsFix(22, 6)},
                         10, 25, &live2);
    ASSERT_EQ(g.gpsValsToSave().size(), 5u);
    EXPECT_DOUBLE_EQ(g.gpsValsToSave()[4].time, kConnected + 20);
    EXPECT_EQ(g.gpsValsToSave()[4].hAcc, 5);
    EXPECT_EQ(live2.agr().count(), 5);
}

TEST(KVGpsFilter, SaveIsDueSecondsAfterTheOldestCleanedPoint) {
    auto f = connectedFilter();
    EXPECT_FALSE(f.saveDue(kConnected + 1000));
    f.didUpdateLocations({gpsFix(10, 0), gpsFix(11, 1), gpsFix(12, 2), gpsFix(13, 3), gpsFix(14, 4),
                          gpsFix(15, 5), gpsFix(16, 6)},
                         10, 25, nullptr);
    constexpr double due = kConnected + 10 + KVGpsFilter::kSecsToSave;
    EXPECT_FALSE(f.saveDue(due - 0.1));
    EXPECT_TRUE(f.saveDue(due));
}

// The fixes still in the window when a track ends join it after its last kept point; a track
// too short for a window keeps every fix.
TEST(KVGpsFilter, AnEndingTrackKeepsTheFixesLeftInTheWindow) {
    const struct {
        int fixes;
        double lastTime;
    } cases[] = {{2, 20}, {4, 40}, {9, 90}};
    for (const auto& c : cases) {
        GpsCombo live;
        auto f = connectedFilter();
        for (int i = 0; i < c.fixes; ++i)
            f.didUpdateLocations({gpsFix(10 + 10 * i, 10 * i)}, 10, 25, &live);
        f.finishTrack(&live);
        EXPECT_TRUE(f.gpsValsRaw().empty()) << c.fixes;
        ASSERT_EQ(f.gpsValsToSave().size(), static_cast<size_t>(c.fixes)) << c.fixes;
        EXPECT_DOUBLE_EQ(f.gpsValsToSave().back().time, kConnected + c.lastTime) << c.fixes;
        EXPECT_EQ(live.agr().count(), c.fixes) << c.fixes;
    }
}

namespace {

constexpr double kRunTopSpeed = 12.5;

// A 1 Hz run due east at 3 m/s from `at` seconds after connecting: fix i lies 3 i metres on.
KVLocation runFix(int i, double northOff = 0) {
    return KVLocation(kConnected + 10 + i, 48 + northOff / 111320.0,
                      11 + 3.0 * i / (111320.0 * std::cos(48 * std::numbers::pi / 180)), 500, 5,
                      10);
}

double trackMeters(const std::vector<KVLocation>& track) {
    double m = 0;
    for (size_t i = 1; i < track.size(); ++i)
        m += GpsCombo::metersFromLocation(track[i - 1], track[i]);
    return m;
}

}  // namespace

// Fixes a person cannot have reached at the move's top speed stay out of the track, alone or in
// a short run; a longer run that moves as a person can shows the first fix was the one off.
TEST(KVGpsFilter, FixesOutOfReachAtTheTopSpeedStayOut) {
    const struct {
        const char* what;
        std::vector<int> off;  // fixes 5 km north
        double offMeters;
    } cases[] = {
        {"one fix 222 km off", {60}, 222000},
        {"three fixes in a row 5 km off", {60, 61, 62}, 5000},
        {"four fixes 5 km off, a fix between", {30, 31, 33, 34}, 5000},
        {"the first fix 5 km off", {0}, 5000},
    };
    std::vector<KVLocation> truth;
    for (int i = 0; i <= 140; ++i) truth.push_back(runFix(i));
    const double trueMeters = trackMeters(truth);
    for (const auto& c : cases) {
        auto f = connectedFilter();
        f.setTopSpeed(kRunTopSpeed);
        GpsCombo live;
        for (int i = 0; i <= 140; ++i) {
            const bool off = std::find(c.off.begin(), c.off.end(), i) != c.off.end();
            f.didUpdateLocations({runFix(i, off ? c.offMeters : 0)}, 10, 25, &live);
        }
        f.finishTrack(&live);
        EXPECT_NEAR(live.agr().ttlDist(), trueMeters, trueMeters * 0.03) << c.what;
        EXPECT_NEAR(trackMeters(f.gpsValsToSave()), trueMeters, trueMeters * 0.03) << c.what;
    }
}

TEST(KVGpsFilter, ACarKeepsItsTrackWhenTheMoveIsNotKnown) {
    auto f = connectedFilter();
    GpsCombo live;
    // 30 m/s, ten times the run's speed.
    std::vector<KVLocation> truth;
    for (int i = 0; i <= 60; ++i) {
        KVLocation l = runFix(i);
        l.lon = 11 + (l.lon - 11) * 10;
        truth.push_back(l);
        f.didUpdateLocations({l}, 10, 25, &live);
    }
    f.finishTrack(&live);
    EXPECT_NEAR(live.agr().ttlDist(), trackMeters(truth), trackMeters(truth) * 0.03);
}

// After a restart the recording goes on with the stored track. A first fix out of reach of its
// last point (a replayed file starting over, a fix far off) is no step of the track: the new
// piece joins across a gap, which the distance leaves out, as the map leaves it undrawn.
TEST(KVGpsFilter, AJumpAfterARestartIsNoStepOfTheTrack) {
    GpsCombo live;
    // The piece before the restart: a minute east at 3 m/s, ending a second before connecting.
    std::vector<KVLocation> before;
    for (int i = 0; i < 60; ++i) {
        KVLocation l = runFix(i);
        l.time = kConnected - 60 + i;
        before.push_back(l);
    }
    live.addLocations(before);
    const double beforeMeters = live.agr().ttlDist();
    auto f = connectedFilter();
    f.setTopSpeed(kRunTopSpeed);
    // From 5 s after connecting, the run again from its start, 177 m back west.
    std::vector<KVLocation> after;
    for (int i = 0; i < 120; ++i) {
        KVLocation l = runFix(i);
        l.time = kConnected + 5 + i;
        after.push_back(l);
        f.didUpdateLocations({l}, 10, 25, &live);
    }
    f.finishTrack(&live);
    const double afterMeters = trackMeters(after);
    // At most the first 20 s of the new piece go to part it from the old one.
    EXPECT_LE(live.agr().ttlDist(), beforeMeters + afterMeters + 1);
    EXPECT_GE(live.agr().ttlDist(), beforeMeters + afterMeters - 20 * 3);
    for (size_t i = 1; i < f.gpsValsToSave().size(); ++i)
        EXPECT_LT(GpsCombo::metersFromLocation(f.gpsValsToSave()[i - 1], f.gpsValsToSave()[i]), 20);
}
