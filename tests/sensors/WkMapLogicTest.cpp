/*
 * Checks the calculations behind the track map with small synthetic tracks whose figures can be
 * worked out by hand. mapLine lays points due north at a fixed spacing and pace, and mapAgr folds
 * points into the aggregate that many of the functions take beside the point list. The two must
 * describe the same points, because distances, colours and splits are read from the aggregate
 * while indexes refer to the list. Distances are converted through kMapDegree, so expected metres
 * follow the track's own measure. Texts depend on the process-wide locale, which one test changes
 * and puts back.
 */
#include "Classes/sensors/WkMapLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Classes/entities/GpsCombo.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"

namespace {

// Metres north per degree of latitude, as the track's distance measures it.
const double kMapDegree = GpsCombo::metersFromLat(48, 11, 49, 11, 0);

// Points going north from t = 1000 s: one every `seconds`, `meters` apart.
std::vector<KVLocation> mapLine(int count, double meters, double seconds, double alt = 500) {
    std::vector<KVLocation> out;
    // Each position is computed from i, not added up, so rounding does not accumulate. Note that
    // count points make count - 1 steps: mapLine(251, 10, 3.5) is 2500 m in 875 s.
    for (int i = 0; i < count; ++i)
        out.emplace_back(1000 + i * seconds, 48 + i * meters / kMapDegree, 11, alt);
    return out;
}

// Points go in one by one in list order, so the first and last of the list become the ends of the
// aggregate.
GpsAggregator mapAgr(const std::vector<KVLocation>& locations) {
    GpsAggregator agr;
    for (const auto& l : locations) agr.addTime(l.time, l.lat, l.lon, l.alt);
    return agr;
}

// Channels run from 0 to 1; the tolerance of half a step accepts just the values that round to the
// given whole number. Alpha is not compared here.
void expectRgb255(const gfx::Color& c, int r, int g, int b, const char* what) {
    EXPECT_NEAR(c.red * 255, r, 0.5) << what;
    EXPECT_NEAR(c.green * 255, g, 0.5) << what;
    EXPECT_NEAR(c.blue * 255, b, 0.5) << what;
}

}  // namespace

// The four legs last 20, 20.1, 0.4 and 4 s. The third covers about 11 m in 0.4 s, which would be
// some 28 m/s, yet it must be red: a step that short counts as standing. The fourth is 0.9 m in 4
// s.
TEST(WkMapLogic, SegmentsSkipLongGapsAndMarkStandingInRed) {
    std::vector<KVLocation> l{{0, 48, 11, 0},
                              {20, 48.0001, 11, 0},
                              {40.1, 48.0002, 11, 0},
                              {40.5, 48.0003, 11, 0},
                              {44.5, 48 + 0.0003 + 0.9 / kMapDegree, 11, 0}};
    const auto segments = WkMapLogic::segments(l, mapAgr(l));
    ASSERT_EQ(segments.size(), 4u);
    // 20 s or more is a gap, as the distance counts it: the map draws what it counts.
    EXPECT_FALSE(segments[0].drawn);  // exactly 20 s
    EXPECT_FALSE(segments[1].drawn);
    EXPECT_DOUBLE_EQ(mapAgr(l).ttlDist(), GpsCombo::metersFromLocation(l[2], l[3]) +
                                              GpsCombo::metersFromLocation(l[3], l[4]));
    EXPECT_EQ(segments[1].color.alpha, 0);
    expectRgb255(segments[2].color, 255, 0, 0, "0.4 s");
    expectRgb255(segments[3].color, 255, 0, 0, "0.225 m/s");
    // ind is the index of the leg's first point. Undrawn gaps keep their place in the list, so leg
    // 3 still joins points 3 and 4.
    EXPECT_EQ(segments[3].ind, 3);
}

// The slider's share of the distance leaves a gap out as the distance does: a share of the
// counted distance ends where that share of the run does, not on the gap's straight leg.
TEST(WkMapLogic, ThePartForTheSliderCountsTheDistanceAsTheTrackDoes) {
    auto l = mapLine(11, 10, 1);  // 100 m in 10 s
    auto later = mapLine(11, 10, 1);
    for (auto& p : later) {
        p.time += 60;
        p.lat += 1000 / kMapDegree;  // a kilometre on, a minute later
    }
    // Indexes 0 to 10 are now the first stretch and 11 to 21 the second. The leg from 10 to 11
    // takes 50 s and spans 900 m, so it counts for nothing and the total is 200 m, not 1100 m.
    l.insert(l.end(), later.begin(), later.end());
    const double ttl = mapAgr(l).ttlDist();
    EXPECT_NEAR(ttl, 200, 0.5);
    // The slider runs from 10 to 110: 82 ends the part at 72 % of the distance, 144 m, four
    // and a half steps after the gap.
    const auto [from, to] = WkMapLogic::partForSlider(l, ttl, 10, 82);
    EXPECT_EQ(from, 0);
    // Points 15 and 16 lie at 140 and 150 counted metres, and the end is rounded outwards to 16.
    // With the gap counted, 72 % would be 792 m, in the middle of the leg from 10 to 11.
    EXPECT_EQ(to, 16);
}

TEST(WkMapLogic, SpeedColoursRunFromRedThroughGoldToGreenWithinBounds) {
    // Speeds of 1 to 5 m/s and back.
    std::vector<KVLocation> l;
    double lat = 48;
    for (int i = 0; i < 9; ++i) {
        l.emplace_back(10.0 * i, lat, 11, 0);
        // The latitude moves on after the point is added, so the eight legs run at 1, 2, 3, 4, 5,
        // 4, 3 and 2 m/s; the last increase reaches no point.
        lat += (5 - std::abs(4 - i)) * 10 / kMapDegree;
    }
    const auto agr = mapAgr(l);
    // The three anchor colours can only be told apart if the speeds differ, so the order is
    // asserted before the colours are compared.
    ASSERT_LT(agr.minSpd(), agr.ttlSpdMov());
    ASSERT_LT(agr.ttlSpdMov(), agr.maxSpd());
    expectRgb255(WkMapLogic::colorForSpeed(agr.ttlSpdMov(), agr), 255, 215, 0, "mean");
    expectRgb255(WkMapLogic::colorForSpeed(agr.minSpd(), agr), 255, 20, 0, "min");
    expectRgb255(WkMapLogic::colorForSpeed(agr.maxSpd(), agr), 0, 146, 78, "max");
    expectRgb255(WkMapLogic::colorForSpeed(agr.maxSpd() * 2, agr), 0, 146, 78, "beyond max");
    expectRgb255(WkMapLogic::colorForSpeed(0, agr), 255, 20, 0, "below min");
    // One steady speed: minimum, mean and maximum coincide.
    const auto steady = mapAgr(mapLine(5, 30, 10));
    expectRgb255(WkMapLogic::colorForSpeed(steady.ttlSpdMov(), steady), 255, 215, 0, "steady");
    for (double s : {0.0, 1.0, 3.0, 9.0}) {
        const auto c = WkMapLogic::colorForSpeed(s, steady);
        // With minimum, mean and maximum equal, the colour ranges have no width. A division by
        // that width could give NaN, which fails both comparisons and so is caught here too.
        for (double v : {c.red, c.green, c.blue}) EXPECT_TRUE(v >= 0 && v <= 1) << s;
    }
}

TEST(WkMapLogic, APartDrawsItsSegmentsWideAndTheRestFaint) {
    for (int i = 0; i < 10; ++i) {
        const auto [width, alpha] = WkMapLogic::segmentLook(i, 3, 7);
        // The part is given by points 3 to 7, and segment i joins points i and i + 1, so the last
        // segment inside is 6.
        const bool inside = i >= 3 && i <= 6;
        EXPECT_EQ(width, inside ? 5 : 3) << i;
        EXPECT_EQ(alpha, inside ? 1 : 0.4) << i;
    }
    // The pair -1, -1 means that no part is chosen: normal width, fully opaque.
    EXPECT_EQ(WkMapLogic::segmentLook(4, -1, -1), (std::pair{3.0, 1.0}));
}

TEST(WkMapLogic, TextsOfDistanceTimeAndPace) {
    // The unit is chosen before rounding: 999.6 m is still below a kilometre, so it reads 1000 in
    // metres, while 1000 m switches to three decimals of the larger unit.
    EXPECT_EQ(WkMapLogic::distanceText(999.6, 1),
              (std::pair<std::string, std::string>{"1000", fnd::localized("m")}));
    EXPECT_EQ(WkMapLogic::distanceText(1000, 1),
              (std::pair<std::string, std::string>{"1.000", fnd::localized("lng1s")}));
    // Every size reads as the log's durations do, a negative or absurd one too.
    const std::pair<double, const char*> times[] = {
        {3725, "62'05\""}, {-65, "-1'05\""}, {1e308, "5999999'59\""}, {std::nan(""), "0'00\""}};
    // Minutes never turn into hours: 3725 s is 62 times 60 plus 5. Huge values stop at
    // 5999999'59", which is 359,999,999 s, and NaN reads as zero.
    for (const auto& [seconds, text] : times) EXPECT_EQ(WkMapLogic::timeText(seconds), text);
    // Standing still has no pace, so the speed 0 gives a zero text rather than a division by zero.
    EXPECT_EQ(WkMapLogic::paceText(0, 1), "0'00\"");
    EXPECT_EQ(WkMapLogic::paceText(3, 1), "5'33\"");  // 10.8 km/h

    // 1490 m in 3725 s: 1.44 km/h.
    const auto lines = WkMapLogic::descriptionForAgr(mapAgr(mapLine(746, 2, 5)), 1, true, 1, true);
    // The time that needs a key is spelled out instead: no "62'05\" m's".
    EXPECT_EQ(lines[0].runs[1].text, "1" + fnd::localized("hrShrt") + " 02" +
                                         fnd::localized("minShrt") + " 05" +
                                         fnd::localized("secShrt"));
    // 39 points make 38 steps of 5 s. Below an hour the hour part is dropped and the minutes lose
    // their leading zero.
    const auto shorter =
        WkMapLogic::descriptionForAgr(mapAgr(mapLine(39, 2, 5)), 1, true, 1, true);  // 190 s
    EXPECT_EQ(shorter[0].runs[1].text,
              "3" + fnd::localized("minShrt") + " 10" + fnd::localized("secShrt"));
    // The empty run keeps its place, so the speed stays at index 3 and the pace at index 5.
    EXPECT_EQ(lines[0].runs[2].text, "");
    EXPECT_EQ(lines[0].runs[3].text, " 1.4 ");
    EXPECT_EQ(lines[0].runs[5].text.rfind("41'", 0), 0u);  // about 2500 s a kilometre
    const auto keyless =
        WkMapLogic::descriptionForAgr(mapAgr(mapLine(746, 2, 5)), 1, true, 1, false);
    EXPECT_EQ(keyless[0].runs[1].text, "62'05\"");
}

// The figures take the language's decimal mark, as the move's own figures do.
TEST(WkMapLogic, FiguresTakeTheLocalesDecimalMark) {
    // The locale is shared by the whole process. The checks below are EXPECT, not ASSERT, so a
    // failure still reaches the line that restores it.
    const std::string saved = fnd::Locale::current();
    for (const char* locale : {"de_DE", "ru_RU"}) {
        fnd::Locale::setCurrent(locale);
        const auto lines =
            WkMapLogic::descriptionForAgr(mapAgr(mapLine(746, 2, 5)), 1, true, 1, false);
        EXPECT_EQ(lines[0].runs[3].text, " 1,4 ") << locale;
        EXPECT_EQ(WkMapLogic::distanceText(1682, 1).first, "1,682") << locale;
        // Units 0 means miles: 1097.6 / 1609.344 is 0.682.
        EXPECT_EQ(WkMapLogic::distanceText(1097.6, 0).first, "0,682") << locale;
    }
    fnd::Locale::setCurrent(saved);
}

TEST(WkMapLogic, SplitsOfAKilometreAndThePartialRest) {
    const auto track = mapLine(251, 10, 3.5);  // 2500 m
    const auto agr = mapAgr(track);
    const auto splits = WkMapLogic::makeIntervals(track, agr, 1000);
    ASSERT_EQ(splits.size(), 3u);
    EXPECT_NEAR(splits[0].ttlDist(), 1000, 0.5);
    EXPECT_NEAR(splits[1].ttlDist(), 1000, 0.5);
    EXPECT_NEAR(splits[2].ttlDist(), 500, 1);
    const auto rows = WkMapLogic::splitRows(splits, 1000, 1);
    EXPECT_FALSE(rows[1].partial);
    EXPECT_TRUE(rows[2].partial);
    EXPECT_EQ(rows[2].number.rfind("3 (", 0), 0u) << rows[2].number;
    // The time column of a partial split holds its pace, not its duration: 500 m take 175 s here,
    // but the row shows about 350 s per kilometre.
    EXPECT_EQ(rows[2].time, WkMapLogic::paceText(splits[2].ttlSpd(), 1));

    const auto shortTrack = mapLine(91, 10, 3.5);  // 900 m
    const auto single = WkMapLogic::makeIntervals(shortTrack, mapAgr(shortTrack), 1000);
    ASSERT_EQ(single.size(), 1u);
    // A track shorter than one split comes back as a single split equal to the aggregate of the
    // whole track.
    EXPECT_EQ(single[0], mapAgr(shortTrack));
}

TEST(WkMapLogic, SplitDifferencesToThePreviousSplit) {
    const auto first = mapAgr(mapLine(101, 10, 3.0));   // 1000 m in 300 s
    const auto slower = mapAgr(mapLine(101, 10, 3.1));  // in 310 s
    // The slower split is passed twice, so row 1 compares 310 s with 300 s and row 2 compares
    // equal paces. Row 0 has nothing before it and stays empty; no difference still carries a plus
    // sign.
    const auto rows = WkMapLogic::splitRows({first, slower, slower}, 1000, 1);
    EXPECT_EQ(rows[0].difference, "");
    EXPECT_EQ(rows[1].difference, "+0'10\"");
    expectRgb255(rows[1].differenceColor, 255, 115, 102, "slower");
    EXPECT_EQ(rows[2].difference, "+0'00\"");
    EXPECT_NEAR(rows[2].differenceColor.green, 0.9, 1e-9);
}

TEST(WkMapLogic, APartStartingBetweenPointsStartsItsFirstSplitThere) {
    const auto track = mapLine(201, 10, 3);  // 2000 m from t 1000
    GpsAggregator part;
    const KVLocation start = GpsCombo::locationSeconds(1.5, track[10], track[11]);
    part.addTime(start.time, start.lat, start.lon, start.alt);
    // The part is the interpolated start followed by the track's own points from 11 on. About 1.9
    // km remain, enough for one full split and a rest.
    for (size_t i = 11; i < track.size(); ++i)
        part.addTime(track[i].time, track[i].lat, track[i].lon, track[i].alt);
    const auto splits = WkMapLogic::makeIntervals(track, part, 1000);
    ASSERT_GE(splits.size(), 2u);
    // makeIntervals gets the whole track but must begin at the aggregate's first point, which is
    // not in the list; starting at point 10 or 11 would shift each split.
    EXPECT_DOUBLE_EQ(splits[0].firstTime(), start.time);
    EXPECT_NEAR(splits[0].firstLatitude(), start.lat, 1e-12);
}

TEST(WkMapLogic, GraphSeriesAlongTheDistance) {
    const auto track = mapLine(4, 10, 2, 100);
    const auto metric = WkMapLogic::graphSeries(track, 0, 3, 1, {});
    ASSERT_EQ(metric.speed.size(), 4u);
    EXPECT_EQ(metric.speed[0], metric.speed[1]);  // the first takes the second's values
    EXPECT_NEAR(metric.speed[1].second, GpsCombo::metersFromLocation(track[0], track[1]) / 2, 1e-9);
    const auto imperial = WkMapLogic::graphSeries(track, 0, 3, 0, {});
    EXPECT_NEAR(imperial.altitude[1].second, 100 / 0.3048, 1e-9);
    EXPECT_EQ(imperial.altitude[1].first, metric.altitude[1].first);  // still metres
    // The axis ends a thirtieth beyond the last point: 30 m of track give 31 m.
    EXPECT_NEAR(metric.maxX, metric.altitude[3].first * 31 / 30, 1e-9);

    // The track runs from 1000 to 1006 s, so the first and last samples fall outside. The one at
    // 1002 s sits exactly on point 1, and the one at 1003 s is halfway in time to point 2, so it
    // is placed halfway in distance.
    const std::vector<HrValue> hr{HrValue(999, 100), HrValue(1002, 120), HrValue(1003, 130),
                                  HrValue(1010, 140)};
    const auto withHr = WkMapLogic::graphSeries(track, 0, 3, 1, hr);
    ASSERT_EQ(withHr.heartRate.size(), 2u);  // samples outside the track's times are left out
    EXPECT_EQ(withHr.heartRate[0], (std::pair<double, double>{metric.speed[1].first, 120}));
    EXPECT_NEAR(withHr.heartRate[1].first, (metric.speed[1].first + metric.speed[2].first) / 2,
                1e-9);
}

TEST(WkMapLogic, SliderSelectsAPartOrTheWholeTrack) {
    const auto track = mapLine(11, 10, 3);  // 100 m
    const double ttl = mapAgr(track).ttlDist();
    EXPECT_EQ(WkMapLogic::partForSlider(track, ttl, 10, 110), (std::pair{-1, -1}));
    // Handle positions beyond 10 and 110 count as the ends.
    EXPECT_EQ(WkMapLogic::partForSlider(track, ttl, 0, 200), (std::pair{-1, -1}));
    // The handles stand at 35.5 and 65.5 m; the start is rounded down to point 3 and the end up to
    // point 7, so the part covers the chosen stretch.
    EXPECT_EQ(WkMapLogic::partForSlider(track, ttl, 45.5, 75.5), (std::pair{3, 7}));
    EXPECT_EQ(WkMapLogic::partForSlider({track[0]}, ttl, 40, 70), (std::pair{-1, -1}));
}

TEST(WkMapLogic, ZoomSpans) {
    // The spans grow with the square of 1, 1.5, 2 and 2.5 times a base of 0.0015. The live map
    // test of the controller expects the second and fourth of them.
    const double expected[] = {0.0015, 0.003375, 0.006, 0.009375};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(WkMapLogic::actDSpanForZoomInd(i), expected[i], 1e-12);
}

TEST(WkMapLogic, LiveRefreshAddsNewPointsOrAsksForARebuild) {
    GpsCombo live;
    auto points = mapLine(6, 10, 3);
    live.addLocations({points.begin(), points.begin() + 4});
    // shown and lastMapped stay as they are taken here, standing for what the map has drawn while
    // the recording goes on.
    auto shown = live.locationsFromTime(0, 0);
    const double lastMapped = shown.back().time;
    auto none = WkMapLogic::compareLive(live, 0, shown, lastMapped);
    EXPECT_TRUE(none.matches);
    EXPECT_TRUE(none.added.empty());
    live.addLocations({points[4], points[5]});
    auto more = WkMapLogic::compareLive(live, 0, shown, lastMapped);
    EXPECT_TRUE(more.matches);
    ASSERT_EQ(more.added.size(), 2u);
    // The aggregate covers all six points, although only the two newer than lastMapped are listed
    // as added.
    EXPECT_EQ(more.agr.count(), 6);
    // The recording replaces recent points by its thinned batch.
    live.updateLocations({points[1], points[3], points[5]});
    // The list shown still holds point 2, which the thinned batch leaves out, so appending is not
    // enough and the track must be drawn anew.
    EXPECT_FALSE(WkMapLogic::compareLive(live, 0, shown, lastMapped).matches);
}

TEST(WkMapLogic, AltitudeTexts) {
    EXPECT_EQ(WkMapLogic::altRangeText(30.4, 1), "\u2195\uFE0E30");
    EXPECT_EQ(WkMapLogic::altRangeText(100, 0), "\u2195\uFE0E328");
    const auto agr = mapAgr({{0, 48, 11, 505}, {10, 48.001, 11, 500}, {20, 48.002, 11, 510}});
    const auto metric = WkMapLogic::altDescriptionForAgr(agr, 1, false);
    // The first line gives the altitudes at start and end, not the extremes: the dip to 500 m
    // shows only in the line below.
    EXPECT_EQ(metric[0].plainText(), "Altitude 505 - 510 m");
    EXPECT_EQ(metric[1].plainText(), "Min: 500 m  Max: 510 m");
    EXPECT_EQ(WkMapLogic::altDescriptionForAgr(agr, 0, true)[0].plainText(),
              "Part altitude 1657 - 1673 ft");
}

TEST(WkMapLogic, GraphSelectionTextsAndPoint) {
    // A speed as low as 0.005 m/s counts as no speed, and 0 as no altitude or heart rate. Joining
    // the texts makes one check fail if any of them is not empty.
    const auto none = WkMapLogic::selectionTexts(0.005, 0, 0, 1);
    EXPECT_EQ(none.pace + none.altitude + none.heartRate, "");
    const auto some = WkMapLogic::selectionTexts(10.0 / 3, 502.4, 150, 1);
    EXPECT_EQ(some.pace, "5'00\"/km");
    EXPECT_EQ(some.altitude, "502 m");
    EXPECT_EQ(some.heartRate, "150");

    const auto l = mapLine(5, 100, 30);
    const struct {
        double fi;
        int base;
        std::optional<double> lat;
    } cases[] = {
        {2.5, 0, (l[2].lat + l[3].lat) / 2},
        {2.004, 0, l[2].lat},       // close enough to a location to be it
        {1, 3, l[4].lat},           // counted from the part's first location
        {3.5, 1, std::nullopt},     // the second location lies beyond the track
        {9.2e18, 0, std::nullopt},  // outside the series
    };
    // The tolerance is tight enough to tell snapping from interpolation: 0.004 of a 100 m step is
    // 0.4 m, or about 3.6e-6 degrees. The index 9.2e18 does not fit an int, so its range has to be
    // checked before any conversion.
    for (const auto& c : cases) {
        const auto at = WkMapLogic::pointForIndex(l, c.fi, c.base);
        // Once this holds, both values are present or both absent, so c.lat can be read whenever
        // at is set.
        ASSERT_EQ(at.has_value(), c.lat.has_value()) << c.fi;
        if (at) EXPECT_NEAR(at->lat, *c.lat, 1e-9) << c.fi;
    }
}
