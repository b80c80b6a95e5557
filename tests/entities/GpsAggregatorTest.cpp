/*
 * Checks the running statistics of a GPS track: bounds, distance, time and speeds, built up point
 * by point. Points arrive as absolute values through addTime or as differences through
 * addDeltaTime, and both update the same totals. Which totals a segment enters depends on its
 * duration and speed, so the cases sit on or near those limits.
 */
#include <gtest/gtest.h>

#include "Classes/entities/GpsAggregator.h"
#include "Classes/entities/GpsCombo.h"

namespace {

// Degrees of latitude that make `meters` along a meridian.
double northBy(double meters) {
    // Divides by the length of one degree, about 111 km, so 100 m comes to roughly 0.0009 degrees.
    return meters / GpsCombo::metersFromLat(0, 0, 1, 0, 0);
}

// A first point sets the bounds and both end times, but there is no segment yet, so totals and the
// previous time stay 0.
TEST(GpsAggregator, OnePointIsItsOwnBounds) {
    GpsAggregator agr;
    agr.addTime(1000, 50, 30, 12);
    EXPECT_EQ(agr.count(), 1);
    EXPECT_EQ(agr.firstTime(), 1000);
    EXPECT_EQ(agr.lastTime(), 1000);
    EXPECT_EQ(agr.minLat(), 50);
    EXPECT_EQ(agr.maxLat(), 50);
    EXPECT_EQ(agr.minLon(), 30);
    EXPECT_EQ(agr.maxAlt(), 12);
    EXPECT_EQ(agr.ttlTime(), 0);
    EXPECT_EQ(agr.ttlDist(), 0);
    EXPECT_EQ(agr.prevTime(), 0);
}

// A segment of 20 s or more adds nothing to the totals but still updates the last distance and
// speed. A shorter one adds time and distance, and enters the moving time and the speed range if
// it is fast enough.
TEST(GpsAggregator, SegmentsCountAndMoveByTheirDurationAndSpeed) {
    const struct {
        double seconds, meters;
        double ttlTime, ttlDist, ttlTimeMov, maxSpd, lastSpd;
    } cases[] = {
        {30, 100, 0, 0, 0, 0, 100.0 / 30},  // a gap: not counted, yet the latest speed
        {20, 100, 0, 0, 0, 0, 5},            // exactly 20 s is a gap
        {10, 2, 10, 2, 0, 0, 0.2},           // counted, too slow to be moving
        {0.4, 3, 0.4, 3, 0, 0, 0},           // too short to have a speed
        {10, 50, 10, 50, 10, 5, 5},          // moving
    };
    for (const auto& c : cases) {
        GpsAggregator agr;
        agr.addTime(1000, 50, 30, 12);
        agr.addDeltaTime(c.seconds, northBy(c.meters), 0, 0);
        EXPECT_EQ(agr.count(), 2) << c.seconds;
        EXPECT_NEAR(agr.ttlTime(), c.ttlTime, 1e-9) << c.seconds;
        EXPECT_NEAR(agr.ttlDist(), c.ttlDist, 1e-3) << c.seconds;
        EXPECT_NEAR(agr.ttlTimeMov(), c.ttlTimeMov, 1e-9) << c.seconds;
        EXPECT_NEAR(agr.maxSpd(), c.maxSpd, 1e-3) << c.seconds;
        // With one segment the slowest and fastest moving speeds are the same, and both stay 0
        // when it didn't count as moving.
        EXPECT_NEAR(agr.minSpd(), c.maxSpd, 1e-3) << c.seconds;
        EXPECT_NEAR(agr.ttlSpd(), c.maxSpd, 1e-3) << c.seconds;  // only after a moving segment
        EXPECT_NEAR(agr.lastDist(), c.meters, 1e-3) << c.seconds;
        EXPECT_NEAR(agr.lastSpd(), c.lastSpd, 1e-3) << c.seconds;
        EXPECT_EQ(agr.prevTime(), 1000) << c.seconds;
        EXPECT_EQ(agr.prevLatitude(), 50) << c.seconds;
        EXPECT_EQ(agr.minLat(), 50) << c.seconds;
        EXPECT_EQ(agr.maxLat(), agr.lastLatitude()) << c.seconds;
    }
}

TEST(GpsAggregator, ExactlyAQuarterMetrePerSecondIsNotMoving) {
    const double meters = GpsCombo::metersFromLat(50, 30, 50.00001, 30, 0);
    GpsAggregator agr;
    agr.addTime(1000, 50, 30, 12);
    // Lasting four seconds per metre makes the speed exactly 0.25, as multiplying by 4 is exact in
    // binary floating point. The limit itself must not count as moving.
    agr.addDeltaTime(4 * meters, 0.00001, 0, 0);  // about 4.4 s
    EXPECT_EQ(agr.ttlDist(), meters);
    EXPECT_EQ(agr.ttlTimeMov(), 0);
    EXPECT_EQ(agr.maxSpd(), 0);
}

// The segments are 2 m in 10 s, 100 m in 10 s and 10 m in 5 s. Distance is 112 m, total time 25 s
// and moving time 15 s. The moving average is 112 / 15, so it includes the 2 m walked too slowly,
// while the minimum speed of 2 leaves that segment out.
TEST(GpsAggregator, MovingAveragesDivideTheWholeCountedDistance) {
    GpsAggregator agr;
    agr.addTime(1000, 50, 30, 12);
    agr.addTime(1010, 50 + northBy(2), 30, 12);    // slow: counted, not moving
    agr.addTime(1020, 50 + northBy(102), 30, 12);  // 10 m/s
    agr.addTime(1025, 50 + northBy(92), 30, 12);   // 2 m/s, back south
    EXPECT_NEAR(agr.ttlDist(), 112, 1e-3);
    EXPECT_NEAR(agr.ttlTime(), 25, 1e-9);
    EXPECT_NEAR(agr.ttlTimeMov(), 15, 1e-9);
    EXPECT_NEAR(agr.ttlSpd(), 112.0 / 25, 1e-4);
    EXPECT_NEAR(agr.ttlSpdMov(), 112.0 / 15, 1e-4);
    EXPECT_NEAR(agr.maxSpd(), 10, 1e-4);
    EXPECT_NEAR(agr.minSpd(), 2, 1e-4);
    // The last point lies further south, so the maximum stays with the one before it.
    EXPECT_NEAR(agr.maxLat(), 50 + northBy(102), 1e-12);
}

// Copies must keep their values when the source is reset, and assigning null has the same effect
// as a reset.
TEST(GpsAggregator, AssignOfNothingResetsAndCopiesStandAlone) {
    GpsAggregator agr;
    agr.addTime(1000, 50, 30, 12);
    agr.addTime(1010, 50.001, 30, 14);
    const GpsAggregator copy = agr;
    GpsAggregator assigned;
    assigned.assign(&agr);
    EXPECT_EQ(assigned, agr);
    agr.reset();
    EXPECT_EQ(agr, GpsAggregator());
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.lastAltitude(), 14);
    assigned.assign(nullptr);
    EXPECT_EQ(assigned, GpsAggregator());
    // A reset object takes its next point as absolute again.
    agr.addDeltaTime(2000, 51, 31, 5);
    EXPECT_EQ(agr.firstTime(), 2000);
    EXPECT_EQ(agr.minLat(), 51);
}

}  // namespace
