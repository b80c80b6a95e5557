/*
 * Checks how GPX text becomes timed track points, which input is refused and with what message,
 * and whether the stored sample tracks have the length and duration expected of them. The parser
 * returns either a track or a fault, so each test asserts which one it holds before taking it out.
 * Small tracks are wrapped by gpxOf, while refusals about the document itself carry their full
 * text.
 */
#include "Platform/location/GpxTrack.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "Platform/foundation/DeviceFile.h"
#include "tests/support/FixtureText.h"

namespace {

std::string gpxOf(const std::string& points) {
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">"
           "<trk><trkseg>" +
           points + "</trkseg></trk></gpx>";
}

}  // namespace

TEST(GpxTrack, ReadsPointsWithTheirAccuraciesOrTheDefaults) {
    // Times are seconds since the start of 2001 in UTC, so the first point is at 10. The second is
    // written with an offset of one hour: 01:00:12.5 there is 00:00:12.5 in UTC, hence 12.5.
    const auto parsed = loc::GpxTrack::parse(
        gpxOf("<trkpt lat=\"48.1\" lon=\"11.5\"><ele>520</ele><time>2001-01-01T00:00:10Z</time>"
              "<hdop>3.5</hdop><vdop>7</vdop></trkpt>"
              "<trkpt lat=\"48.1001\" lon=\"11.5\"><time>2001-01-01T01:00:12.5+01:00</time></trkpt>"
              "<trkpt lat=\"48.2\" lon=\"11.5\"><ele>1</ele></trkpt>"));
    ASSERT_TRUE(std::holds_alternative<loc::GpxTrack>(parsed));
    const auto& points = std::get<loc::GpxTrack>(parsed).points;
    ASSERT_EQ(points.size(), 2u);  // the untimed point is left out
    EXPECT_DOUBLE_EQ(points[0].time, 10);
    EXPECT_DOUBLE_EQ(points[0].altitude, 520);
    EXPECT_DOUBLE_EQ(points[0].horizontalAccuracy, 3.5);
    EXPECT_DOUBLE_EQ(points[0].verticalAccuracy, 7);
    EXPECT_DOUBLE_EQ(points[1].time, 12.5);
    // Without an hdop the horizontal accuracy defaults to 5.
    EXPECT_DOUBLE_EQ(points[1].horizontalAccuracy, 5);
    EXPECT_DOUBLE_EQ(points[1].verticalAccuracy, -1);  // no elevation: no valid altitude
    // About 11.1 m in 2.5 s, for both points.
    EXPECT_NEAR(points[1].speed, 4.45, 0.05);
    // The first point has no earlier one to measure from, so it takes the speed of the next.
    EXPECT_DOUBLE_EQ(points[0].speed, points[1].speed);
}

TEST(GpxTrack, RefusesWhatIsNoUsableTrack) {
    // The last field is only a piece of the message, so the wording around it may change. The
    // oversized text is nothing but spaces, one byte past the limit; that it is refused for its
    // size and not as bad XML shows that the size is looked at first.
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
         "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg><trkpt lat=\"1\" "
         "lon=\"1\"><name>&x;</name><time>2001-01-01T00:00:00Z</time></trkpt></trkseg></trk></gpx>",
         "DOCTYPE"},
        {"not GPX", "<?xml version=\"1.0\"?><kml><Placemark/></kml>", "not a GPX file"},
        {"not XML", "lat,lon\n48.1,11.5\n", "not a well-formed XML file"},
        {"no timed point", gpxOf("<trkpt lat=\"48\" lon=\"11\"/>"), "no track point with a time"},
        {"time going back",
         gpxOf("<trkpt lat=\"48\" lon=\"11\"><time>2001-01-01T00:00:10Z</time></trkpt>\n"
               "<trkpt lat=\"48\" lon=\"11\"><time>2001-01-01T00:00:09Z</time></trkpt>"),
         "line 3: the time goes back"},
        {"bad latitude",
         gpxOf("<trkpt lat=\"91\" lon=\"11\"><time>2001-01-01T00:00:10Z</time></trkpt>"),
         "\"lat\" from -90 to 90"},
        {"bad time", gpxOf("<trkpt lat=\"48\" lon=\"11\"><time>yesterday</time></trkpt>"),
         "no time such as"},
        {"too large", std::string(fnd::DeviceFile::kMaxBytes + 1, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        const auto parsed = loc::GpxTrack::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<loc::GpxTrack::Fault>(parsed)) << c.what;
        EXPECT_NE(std::get<loc::GpxTrack::Fault>(parsed).describe().find(c.says), std::string::npos)
            << c.what << ": " << std::get<loc::GpxTrack::Fault>(parsed).describe();
    }
}

TEST(GpxTrack, FixturesAreTheTracksTheyClaim) {
    // The metres are those of the way itself, without the scatter of the fixes.
    const struct {
        const char* file;
        double meters, minutes;
    } cases[] = {{"run-5km.gpx", 5000, 29}, {"walk.gpx", 1680, 20}};
    for (const auto& c : cases) {
        const auto parsed =
            loc::GpxTrack::parse(kvtest::fixtureText(std::string("sensors/") + c.file));
        ASSERT_TRUE(std::holds_alternative<loc::GpxTrack>(parsed)) << c.file;
        const auto& track = std::get<loc::GpxTrack>(parsed);
        // The noisy fixes make the raw track longer than the way.
        EXPECT_GT(track.length(), c.meters) << c.file;
        // Durations are in seconds; a minute either way is allowed, so the run may last from 28 to
        // 30 minutes.
        EXPECT_NEAR(track.duration() / 60, c.minutes, 1) << c.file;
    }
}
