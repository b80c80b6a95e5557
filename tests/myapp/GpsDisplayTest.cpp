/*
 * Drives GPS through the running program in two ways. One test, run for a phone and a tablet,
 * picks a horizontal limit in the settings dialog and follows it into the live preferences and
 * then the saved file. The other posts a GPX walk to the location feed, records it and measures
 * the stored track. Both fixtures hold a GpsFeedScope member, so the feed is registered before
 * SetUp runs and removed when the fixture is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ShellOpeners.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/sensors/GpsSettingsController.h"
#include "Classes/shell/SettingsController.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/location/LocationFeed.h"
#include "tests/myapp/DeviceDisplayTest.h"
#include "tests/myapp/GpsFeedScope.h"
#include "tests/support/FixtureText.h"

namespace {

class GpsDisplayTest : public DeviceDisplayTest {
  protected:
    // The tablet with a GPS receiver (the cellular model), where the settings offer GPS.
    void SetUp() override {
        // Set ahead of the base SetUp, so the value is already in place when the base does its
        // work.
        withGps = true;
        DeviceDisplayTest::SetUp();
    }
    // Reads the file on disk, not the program's memory. The two marker strings let a failed
    // comparison show whether the file or just the key was absent.
    std::string savedPref(const std::string& key) {
        const auto saved = fnd::PropertyList::read(docs.path() / "prefs.plist");
        if (!saved) return "<none>";
        const auto found = saved->find(key);
        return found != saved->end() ? found->second : "<missing>";
    }

    GpsFeedScope feedScope;
};

}  // namespace

TEST_P(GpsDisplayTest, TheSettingsDialogStoresTheHorizontalLimit) {
    app->screenContext().open.shell.showSettings();
    loop.advance(1);
    ASSERT_NE(dynamic_cast<SettingsController*>(app->navController()->topViewController()),
              nullptr);
    tapNamed("btnGPS");
    loop.advance(1);
    snapshot("GpsSettings", "open");
    tapSegment("sgmGpsH", 0, 4);
    snapshot("GpsSettings", "chosen");
    tapNamed("btnGpsOK");
    loop.advance(1);
    // Only the horizontal control was tapped, so the vertical limit is checked as well to show
    // that the choice did not spill over.
    EXPECT_EQ(app->prefsRef().gpsAcH, 6);
    EXPECT_EQ(app->prefsRef().gpsAcV, 25);
    app->prefsSave();
    EXPECT_EQ(savedPref("gpsah"), "6");
}

INSTANTIATE_TEST_SUITE_P(Devices, GpsDisplayTest, ::testing::Values("phone375", "tablet"));

class GpsWalkDisplayTest : public MyAppDisplayTest {
  protected:
    GpsFeedScope feedScope;
};

TEST_F(GpsWalkDisplayTest, AWalkFedThroughTheDisplayIsRecorded) {
    ASSERT_EQ(client->post({{"type", "device"},
                            {"feed", "location"},
                            {"action", "load"},
                            {"name", "walk.gpx"},
                            {"text", kvtest::fixtureText("sensors/walk.gpx")}}),
              204);
    // Text that is not GPX is refused with 400, and the walk recorded below shows that the refusal
    // leaves the track loaded before it usable.
    EXPECT_EQ(client->post({{"type", "device"},
                            {"feed", "location"},
                            {"action", "load"},
                            {"name", "bad.gpx"},
                            {"text", "<gpx"}}),
              400);
    loop.advance(1);
    app->prefs().prefs.gpsOn = true;
    // Taken before the connection, so that the range given to gpsCombo below covers the whole
    // recording.
    const double start = loop.now();
    app->sensors().gpsConnect();
    loop.advance(1);  // the person allows
    ASSERT_TRUE(app->sensors().gpsActive());
    loop.advance(1300);
    app->sensors().gpsDisconnect();
    const auto rows =
        kvtest::storedRows((docs.path() / "gps.db3").string(), "SELECT dtstart FROM gps");
    EXPECT_GE(rows.size(), 18u);
    GpsCombo track;
    app->sensors().gpsCombo(&track, start, loop.now());
    // Passes for a total between 1610 and 1750, since a distance summed from recorded points is
    // not exact.
    EXPECT_NEAR(track.agr().ttlDist(), 1680, 70);
}
