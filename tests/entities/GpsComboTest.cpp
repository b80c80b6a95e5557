/*
 * Checks a GPS track kept as a compact byte string with a read cursor and running statistics.
 * Points are written as differences in small integers, and reading walks the bytes from the start,
 * adding the differences up. The tests cover the integer coding, both stored forms (the whole
 * track, or a first point kept apart from the remaining bytes), damaged input, time ranges, and
 * merging a stored batch into a live track. The last ones check thinning of straight stretches and
 * the geometry helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "Classes/entities/GpsCombo.h"

namespace {

using Bytes = std::vector<uint8_t>;

GpsCombo trackOf(const std::vector<KVLocation>& points) {
    GpsCombo track;
    track.addLocations(points);
    return track;
}

// Compares with small tolerances, because coordinates are rebuilt by adding scaled integers. The
// size assertion ends just this helper, not the calling test, but keeps the loop inside both
// lists.
void expectSamePoints(const std::vector<KVLocation>& got, const std::vector<KVLocation>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].time, want[i].time, 1e-6) << i;
        EXPECT_NEAR(got[i].lat, want[i].lat, 1e-9) << i;
        EXPECT_NEAR(got[i].lon, want[i].lon, 1e-9) << i;
        EXPECT_NEAR(got[i].alt, want[i].alt, 1e-9) << i;
    }
}

// The low seven bits of a byte are a signed digit from -63 to 63, and the top bit marks a byte
// that continues the number before it. So 100 is 36 + 1·64, bytes 24 81, and -100 is -36 - 1·64,
// bytes 5C FF. A number ends where the next byte has a clear top bit.
TEST(GpsCombo, IntegersAreBase64DigitsLeastSignificantFirst) {
    const struct {
        int64_t value;
        Bytes bytes;
    } cases[] = {{0, {0x00}},          {1, {0x01}},
                 {-1, {0x7F}},         {63, {0x3F}},
                 {-63, {0x41}},        {64, {0x00, 0x81}},
                 {-64, {0x00, 0xFF}},  {100, {0x24, 0x81}},
                 {-100, {0x5C, 0xFF}}, {4096, {0x00, 0x80, 0x81}}};
    for (const auto& c : cases) {
        GpsCombo track;
        track.writeLong(c.value);
        EXPECT_EQ(track.data(), c.bytes) << c.value;
        EXPECT_EQ(track.readLong(), c.value);
        EXPECT_EQ(track.ind(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(track.readLong(), 0);  // at the end: 0, the cursor stays
        EXPECT_EQ(track.ind(), static_cast<int>(c.bytes.size()));
    }
}

TEST(GpsCombo, RandomTracksRoundTripThroughBothStoredForms) {
    // The fixed seed gives the same tracks on each run, so a failure can be repeated.
    std::mt19937 random(84);
    std::uniform_real_distribution<double> step(-0.001, 0.001);
    for (int round = 0; round < 20; ++round) {
        std::vector<KVLocation> points;
        KVLocation p(850000000 + round * 1000, 52.5, 13.4, 40);
        for (int i = 0; i < 50; ++i) {
            p.time += 0.1 + (step(random) + 0.001) * 20000;  // 0.1 s to 40 s apart
            // Points are rounded to the units the track stores, a millionth of a degree and a
            // tenth of a second or metre. Without this the round trip couldn't meet the tight
            // tolerances.
            p.lat = std::round((p.lat + step(random)) * 1e6) / 1e6;
            p.lon = std::round((p.lon + step(random)) * 1e6) / 1e6;
            p.alt = std::round((p.alt + step(random) * 10000) * 10) / 10;
            p.time = std::round(p.time * 10) / 10;
            points.push_back(p);
        }
        GpsCombo track = trackOf(points);

        GpsCombo whole;
        // With zeros as the start, the bytes must hold the first point themselves, as the
        // differences from zero.
        whole.addStartTime(0, 0, 0, 0, track.data());
        expectSamePoints(whole.locationsFromTime(0, 0), points);
        EXPECT_EQ(whole.agr().count(), 50);
        EXPECT_NEAR(whole.agr().ttlDist(), track.agr().ttlDist(), 1e-3);

        // Reading one point leaves the cursor right behind it, so the bytes from there on are what
        // a row stores beside its start point.
        track.rewind();
        ASSERT_TRUE(track.next());  // the row keeps its first point apart
        const Bytes rest(track.data().begin() + track.ind(), track.data().end());
        GpsCombo row;
        row.addStartTime(points[0].time, points[0].lat, points[0].lon, points[0].alt, rest);
        // Loading a row writes the start point back in front, so both forms end up as the same
        // bytes.
        EXPECT_EQ(row.data(), track.data());
        expectSamePoints(row.locationsFromTime(0, 0), points);
    }
}

TEST(GpsCombo, AnyBytesDecodeWithinThemselves) {
    const Bytes stored = trackOf({{1000, 50, 30, 10}, {1001, 50.001, 30.002, 11}}).data();
    // The full length is left out, so the second point is always cut short and at most the first
    // can come back.
    for (size_t length = 0; length < stored.size(); ++length) {
        GpsCombo cut;
        cut.addStartTime(0, 0, 0, 0, Bytes(stored.begin(), stored.begin() + length));
        EXPECT_LE(cut.locationsFromTime(0, 0).size(), length == 0 ? 0u : 1u) << length;
    }
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Random lengths from 0 to 63 include empty input. Whatever the bytes say, reading has to
        // finish with the cursor exactly at the end, not beyond it.
        Bytes noise(random() % 64);
        for (auto& b : noise) b = static_cast<uint8_t>(random());
        GpsCombo track;
        track.addStartTime(0, 0, 0, 0, noise);
        track.locationsFromTime(0, 0);
        while (track.next()) {
        }
        EXPECT_EQ(track.ind(), static_cast<int>(noise.size()));
    }
    // Continuation digits past 64 bits of magnitude are dropped, not overflowed.
    Bytes endless(40, 0xBF);
    // The first byte has its top bit clear to start a number; the other 39 all continue it, so the
    // whole array is one integer.
    endless[0] = 0x3F;
    GpsCombo track;
    track.addStartTime(0, 0, 0, 0, endless);
    EXPECT_EQ(track.readLong(), -1);  // 63 + 63·64 + ... wraps to all ones
    EXPECT_EQ(track.ind(), 40);
}

// The bytes are 10, 5 and -1: one second, five millionths of a degree of latitude and minus one
// millionth of longitude. The altitude is missing, so next returns false, yet the parts read stay
// available and the cursor stands at the end.
TEST(GpsCombo, NextStopsAtAPointCutShortKeepingWhatItRead) {
    GpsCombo track;
    track.addStartTime(0, 0, 0, 0, {0x0A, 0x05, 0x7F});
    EXPECT_FALSE(track.next());
    EXPECT_DOUBLE_EQ(track.dTm(), 1);
    EXPECT_DOUBLE_EQ(track.dLat(), 5e-6);
    EXPECT_DOUBLE_EQ(track.dLon(), -1e-6);
    EXPECT_EQ(track.dAlt(), 0);
    EXPECT_EQ(track.ind(), 3);
    EXPECT_FALSE(track.next());
}

// These bytes are fixed rather than written by the test. A change made to both writer and reader
// would pass the round-trip tests but fail here, and tracks already stored would no longer load.
TEST(GpsCombo, ATrackStoredBeforeReadsBackTheSamePoints) {
    const Bytes stored = {0x20, 0x9C, 0x91, 0x9C, 0xBB, 0x87, 0x08, 0x91, 0x96, 0x88, 0x83,
                          0x1A, 0xAC, 0x88, 0xB3, 0x19, 0x85, 0x0F, 0x2B, 0x3A, 0x02, 0x0F,
                          0x3B, 0x6A, 0x78, 0x10, 0x84, 0x6E, 0xFD, 0x66, 0xFF, 0x0D};
    GpsCombo track;
    track.addStartTime(0, 0, 0, 0, stored);
    expectSamePoints(track.locationsFromTime(0, 0), {{851346000.0, 52.520008, 13.404954, 34.5},
                                                     {851346001.5, 52.520051, 13.405012, 34.7},
                                                     {851346003.0, 52.52011, 13.40499, 33.9},
                                                     {851346030.2, 52.5199, 13.4049, 35.2}});
    EXPECT_EQ(track.agr().count(), 4);
    // A loaded track must accept further points, which needs its last position restored from the
    // bytes.
    track.addTime(851346031, 52.5199, 13.4049, 35.2);
    EXPECT_EQ(track.locationsFromTime(0, 0).size(), 5u);
}

TEST(GpsCombo, PointsGoInTimeOrderAndComeBackBySpan) {
    GpsCombo track = trackOf({{100.00, 50.1, 30.2, 12.5},
                              {100.04, 50.2, 30.2, 12.5},  // the same tenth: dropped
                              {101.5, 50.3, 30.1, 13},
                              {90, 50.4, 30, 13},  // earlier: dropped
                              {105, 50.5, 29.9, 11.2}});
    EXPECT_EQ(track.agr().count(), 3);
    const auto all = track.locationsFromTime(0, 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].lat, 50.3, 1e-9);
    EXPECT_NEAR(all[2].alt, 11.2, 1e-9);
    EXPECT_EQ(track.ind(), static_cast<int>(track.data().size()));
    // The start of a span is included and its end is not: 101.5 is returned and 105 isn't. An end
    // of 0 leaves the span open, so the next call finds two points.
    EXPECT_EQ(track.locationsFromTime(101.5, 105).size(), 1u);
    EXPECT_EQ(track.locationsFromTime(101, 0).size(), 2u);

    // The statistics of a range equal those of a track of its points alone.
    track.rewind();
    // Puts the cursor inside the track, so the checks below can tell that range queries give it
    // back where it was.
    track.next();
    const int cursor = track.ind();
    const GpsAggregator range = track.agrFromTime(101, 0);
    EXPECT_EQ(track.ind(), cursor);
    // The segment leading into the range must not count, so the expected figures come from a fresh
    // track that starts at the first point inside.
    const GpsAggregator alone = trackOf({all[1], all[2]}).agr();
    EXPECT_EQ(range.count(), 2);
    EXPECT_DOUBLE_EQ(range.ttlDist(), alone.ttlDist());
    EXPECT_DOUBLE_EQ(range.firstTime(), alone.firstTime());

    EXPECT_TRUE(track.hasDataFromTime(101, 102));
    // The point at 105 is the excluded end, so this span is empty; with an open end the same start
    // finds it.
    EXPECT_FALSE(track.hasDataFromTime(102, 105));
    EXPECT_TRUE(track.hasDataFromTime(102, 0));
    EXPECT_EQ(track.ind(), cursor);
    GpsCombo empty;
    EXPECT_FALSE(empty.hasDataFromTime(0, 0));
    EXPECT_EQ(empty.ind(), 0);

    track.reset();
    EXPECT_TRUE(track.data().empty());
    EXPECT_EQ(track.agr().count(), 0);
}

TEST(GpsCombo, StoredRowsLoadWholeOrWithinARange) {
    GpsCombo one;
    // A row with no further bytes is still a track of one point, its start.
    one.addStartTime(100, 50.1, 30.2, 12.5, {});
    EXPECT_EQ(one.agr().count(), 1);
    EXPECT_EQ(one.locationsFromTime(0, 0).size(), 1u);

    const GpsCombo stored = trackOf(
        {{100, 50, 30, 1}, {101, 50.001, 30, 1}, {102, 50.002, 30, 1}, {103, 50.003, 30, 1}});
    GpsCombo rest;
    rest.addStartTime(0, 0, 0, 0, stored.data());
    // Steps past the first point, so that blob holds the remaining three as a stored row would.
    rest.rewind();
    rest.next();
    const Bytes blob(stored.data().begin() + rest.ind(), stored.data().end());

    GpsCombo within;
    // The differences before the range still have to be added up to place the points inside it.
    // The point at 100 lies before the range and 103 is its excluded end, leaving 101 and 102.
    within.addStartTime(100, 50, 30, 1, blob, 101, 103);
    EXPECT_EQ(within.ind(), 0);
    auto kept = within.locationsFromTime(0, 0);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].time, 101);
    EXPECT_NEAR(kept[1].lat, 50.002, 1e-9);
    EXPECT_EQ(within.agr().count(), 2);
    // A later row continues the same track; a bound of 0 is no open end.
    within.addStartTime(103, 50.003, 30, 1, {}, 101, 200);
    // Passing 0 and 0 explicitly gives an empty span, so the point at 104 is dropped. It differs
    // from leaving the bounds out, which loads the whole row, and from locationsFromTime, where an
    // end of 0 is open.
    within.addStartTime(104, 50.004, 30, 1, {}, 0, 0);
    EXPECT_EQ(within.locationsFromTime(0, 0).size(), 3u);
}

TEST(GpsCombo, AStoredBatchReplacesTheLiveTracksPointsInItsSpan) {
    GpsCombo live = trackOf({{100, 50, 30, 1},
                             {101, 50.0001, 30, 1},
                             {102, 50.0002, 30.0005, 1},  // replaced
                             {103, 50.0003, 30.0005, 1},  // replaced
                             {105, 50.0005, 30, 1}});
    std::vector<KVLocation> batch = {
        {102, 50.0002, 30, 1}, {103, 50.0003, 30, 1}, {104, 50.0004, 30, 1}};
    // The three batch points form a straight, steady line, so the middle one at 103 goes and two
    // are left.
    GpsCombo::straightenLocations(batch);
    ASSERT_EQ(batch.size(), 2u);
    // The batch spans 102 to 104, and the live points in that span give way to it, including the
    // one at 103 that has no counterpart in the batch. Points before and after stay in order.
    live.updateLocations(batch);
    expectSamePoints(live.locationsFromTime(0, 0), {{100, 50, 30, 1},
                                                    {101, 50.0001, 30, 1},
                                                    {102, 50.0002, 30, 1},
                                                    {104, 50.0004, 30, 1},
                                                    {105, 50.0005, 30, 1}});
    EXPECT_EQ(live.agr().count(), 5);
    EXPECT_NEAR(live.agr().lastTime(), 105, 1e-9);
    // Replacing points in the middle must also renew the statistics, so the distance is compared
    // with that of a track built from the result.
    EXPECT_NEAR(live.agr().ttlDist(), trackOf(live.locationsFromTime(0, 0)).agr().ttlDist(), 1e-6);

    // A single location only ever extends the track.
    live.updateLocations({{105, 51, 31, 1}});
    live.updateLocations({{106, 50.0006, 30, 1}});
    EXPECT_EQ(live.agr().count(), 6);
    EXPECT_NEAR(live.agr().lastLatitude(), 50.0006, 1e-12);
}

// An inner point goes when leaving it out changes neither path, speed nor height noticeably.
// Bends, speed changes, climbs and points sharing one time are kept. In the line of 4 s fixes, a
// stretch from 100 to 120 would last 20 s, which GpsAggregator treats as a gap and leaves out of
// distance and time, so a point before that must stay.
TEST(GpsCombo, StraightSteadyStretchesLoseTheirInnerPoints) {
    const struct {
        const char* name;
        std::vector<KVLocation> points;
        size_t kept;
    } cases[] = {
        {"line", {{100, 50, 30, 5}, {101, 50.0001, 30, 5}, {102, 50.0002, 30, 5}}, 2},
        {"two", {{100, 50, 30, 5}, {101, 50.0001, 30, 5}}, 2},
        {"one time", {{100, 50, 30, 5}, {100, 50.0001, 30, 5}, {100, 50.0002, 30, 5}}, 3},
        {"bend", {{100, 50, 30, 5}, {101, 50.0001, 30, 5}, {102, 50.0001, 30.0001556, 5}}, 3},
        {"speeding up", {{100, 50, 30, 5}, {101, 50.0001, 30, 5}, {102, 50.0003, 30, 5}}, 3},
        {"climb", {{100, 50, 30, 5}, {101, 50.0001, 30, 9}, {102, 50.0002, 30, 5}}, 3},
        {"long line",
         {{100, 50, 30, 5},
          {101, 50.0001, 30, 5},
          {102, 50.0002, 30, 5},
          {103, 50.0003, 30, 5},
          {104, 50.0004, 30, 5},
          {105, 50.0005, 30, 5},
          {106, 50.0006, 30, 5},
          {107, 50.0007, 30, 5},
          {108, 50.0008, 30, 5}},
         3},  // at most five go at a time
        {"sparse line", {{100, 50, 30, 5}, {110, 50.0005, 30, 5}, {120, 50.001, 30, 5}}, 3},
        {"line of 4 s fixes",
         {{100, 50, 30, 5},
          {104, 50.0002, 30, 5},
          {108, 50.0004, 30, 5},
          {112, 50.0006, 30, 5},
          {116, 50.0008, 30, 5},
          {120, 50.001, 30, 5},
          {124, 50.0012, 30, 5}},
         3},  // no stretch as long as a gap
    };
    for (const auto& c : cases) {
        auto points = c.points;
        GpsCombo::straightenLocations(points);
        EXPECT_EQ(points.size(), c.kept) << c.name;
        // The ends must survive, since they fix the time span that updateLocations replaces.
        EXPECT_EQ(points.front().time, c.points.front().time) << c.name;
        EXPECT_EQ(points.back().time, c.points.back().time) << c.name;
    }
}

// Distances here are in degrees, taken as plane coordinates: 50.002 against a segment along
// latitude 50 gives 0.002. The order of the segment's ends makes no difference. When the
// perpendicular foot lies beyond an end, or exactly on the start, the result is -1.
TEST(GpsCombo, DistanceFromASegmentNeedsItsFootInside) {
    const GpsCombo::Coordinate start{50, 30}, end{50, 30.01};
    EXPECT_NEAR(GpsCombo::distanceOf({50.002, 30.005}, start, end), 0.002, 1e-12);
    EXPECT_NEAR(GpsCombo::distanceOf({49.999, 30.005}, end, start), 0.001, 1e-12);
    EXPECT_EQ(GpsCombo::distanceOf({50, 30.02}, start, end), -1);  // beyond the end
    EXPECT_EQ(GpsCombo::distanceOf(start, start, end), -1);
    EXPECT_NEAR(GpsCombo::distanceOf({50.005, 30.001}, start, {50.01, 30}), 0.001, 1e-12);
}

TEST(GpsCombo, RegionAndInterpolation) {
    // A single point has no extent, so the spans take a minimum of 0.003 degrees, and the centre
    // lies 0.00025 south of the point.
    const auto region = trackOf({{100, 50, 30, 5}}).region();
    EXPECT_DOUBLE_EQ(region.latSpan, 0.003);
    EXPECT_DOUBLE_EQ(region.lonSpan, 0.003);
    EXPECT_NEAR(region.center.lat, 50 - 0.00025, 1e-12);
    EXPECT_DOUBLE_EQ(region.center.lon, 30);
    // The latitude extent of 0.01 is widened by half to 0.015. The points are 100 s apart, which
    // is a gap for the statistics, but the bounds still include both.
    const auto wide = trackOf({{100, 50, 30, 5}, {200, 50.01, 30.1, 5}}).region();
    EXPECT_NEAR(wide.latSpan, 0.015, 1e-12);
    EXPECT_NEAR(wide.center.lon, 30.05, 1e-12);

    const KVLocation a(100, 50, 30, 10, 5, 5), b(120, 50.002, 30.004, 20, 5, 5);
    // Half the distance and half of the 20 seconds must give the same point, which is why both
    // functions share one set of expectations. The horizontal accuracy isn't interpolated and
    // comes back as 0.
    const double half = GpsCombo::metersFromLocation(a, b) / 2;
    for (const KVLocation& mid :
         {GpsCombo::locationMeters(half, a, b), GpsCombo::locationSeconds(10, a, b)}) {
        EXPECT_NEAR(mid.time, 110, 1e-9);
        EXPECT_NEAR(mid.lat, 50.001, 1e-12);
        EXPECT_NEAR(mid.lon, 30.002, 1e-12);
        EXPECT_NEAR(mid.alt, 15, 1e-9);
        EXPECT_EQ(mid.hAcc, 0);
    }
    // One degree along the equator is pi times the Earth's mean diameter of 12742000 m over 360,
    // about 111195 m. The last check has equal coordinates, so the 5 m come from the height
    // difference alone.
    EXPECT_NEAR(GpsCombo::metersFromLat(0, 0, 0, 1, 0), 12742000 * std::numbers::pi / 360, 1e-3);
    EXPECT_NEAR(GpsCombo::metersFromLat(50, 30, 50, 30, 5), 5, 1e-9);
}

}  // namespace
