#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVTimerServices.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/context/TimersOpeners.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/sensors/WkMapController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/TimerController.h"
#include "Platform/location/LocationFeed.h"
#include "tests/myapp/DeviceDisplayTest.h"
#include "tests/myapp/GpsFeedScope.h"
#include "tests/support/FixtureText.h"

namespace {

class WkMapDisplayTest : public DeviceDisplayTest {
  protected:
    // The tablet with a GPS receiver (the cellular model).
    void SetUp() override {
        withGps = true;
        DeviceDisplayTest::SetUp();
    }
    // Hands the fixture to the location feed through the display, as its Devices panel does, and
    // records it from now on.
    void startTrack(const std::string& fixture) {
        ASSERT_EQ(client->post({{"type", "device"},
                                {"feed", "location"},
                                {"action", "load"},
                                {"name", fixture},
                                {"text", kvtest::fixtureText("sensors/" + fixture)}}),
                  204);
        loop.advance(1);
        app->prefs().prefs.gpsOn = true;
        app->sensors().gpsConnect();
        loop.advance(1);  // the person allows
        ASSERT_TRUE(app->sensors().gpsActive());
    }
    // The texts of the shown labels that lie within the named view.
    std::vector<std::string> textsIn(const json& tree, const std::string& name) {
        std::vector<std::string> out;
        const auto within = shown(tree, name);
        if (within.empty()) return out;
        const Placed& box = within.front();
        collectTexts(*box.node, out);
        return out;
    }
    static void collectTexts(const json& node, std::vector<std::string>& out) {
        if (node.value("hidden", false)) return;
        if (node.contains("text")) out.push_back(node["text"].get<std::string>());
        if (node.contains("children"))
            for (const auto& child : node["children"]) collectTexts(child, out);
    }
    WkMapController* shownMap() {
        return dynamic_cast<WkMapController*>(app->navController()->presentedViewController());
    }

    GpsFeedScope feedScope;
};

}  // namespace

// A day whose track is the recorded run: the map opens from its opener, the intervals button
// tapped in the display shows one row per kilometre, the graph and the explanation open, and
// Done closes the screen.
TEST_P(WkMapDisplayTest, RecordedRunShowsItsSplitsInTheDisplay) {
    const double start = loop.now();
    startTrack("run-5km.gpx");
    loop.advance(2000);
    app->sensors().gpsDisconnect();
    ELDay day;
    day.title = "Run";
    day.gpsData = std::make_shared<GpsCombo>();
    app->sensors().gpsCombo(day.gpsData.get(), start, loop.now());
    ASSERT_GT(day.gpsData->agr().ttlDist(), 4500);

    app->screenContext().open.sensors.showWkMapForWk(day, -1);
    loop.advance(1);
    ASSERT_NE(shownMap(), nullptr);
    snapshot("WkMap", "map");

    tapNamed("btnMore");
    const json tree = client->tree();
    const auto texts = textsIn(tree, "tbl");
    auto has = [&texts](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("Kilometre")) << tree.dump(1);
    EXPECT_TRUE(has("Pace"));
    for (const char* row : {"1", "2", "3", "4"}) EXPECT_TRUE(has(row)) << row;
    // The second kilometre's difference to the first.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return !t.empty() && (t[0] == '+' || t[0] == '-') && t.find('\'') != std::string::npos;
    }));
    snapshot("WkMap", "splits");

    tapNamed("btnAltitude");
    EXPECT_EQ(shownMap()->viewShown(), WkMapController::kGraphMode);
    snapshot("WkMap", "graph");
    tapNamed("btnMap");
    tapNamed("btnInfo");
    snapshot("WkMap", "info");
    post({{"type", "tap"}, {"x", 20}, {"y", 500}});  // outside the popover closes it
    tapNamed("btnClose");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
}

// The live map from the top bar's opener follows the walk being recorded.
TEST_P(WkMapDisplayTest, LiveMapFollowsTheWalk) {
    startTrack("walk.gpx");
    loop.advance(90);
    app->screenContext().open.sensors.showActiveMapWithTitle("", 1, 0);
    loop.advance(5);
    auto* map = shownMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->active());
    const size_t first = map->locations().size();
    loop.advance(30);
    EXPECT_GT(map->locations().size(), first);
    tapNamed("btnZoom2");
    EXPECT_NEAR(map->actDSpan(), 0.006, 1e-12);
    snapshot("WkMap", "live");
    // The splits of the walk so far, with the live speed below them.
    tapNamed("btnMore");
    EXPECT_TRUE(shown(client->tree(), "btnZoom2").empty());
    EXPECT_EQ(shown(client->tree(), "lblSpd").size(), 1u);
    snapshot("WkMap", "live-splits");
    tapNamed("btnMap");
    tapNamed("btnClose");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    app->sensors().gpsDisconnect();
}

// The timer screen shows the walk's totals under its time; its GPS button opens the live map
// over it, and closing the map leaves the timer screen.
TEST_P(WkMapDisplayTest, TimerScreensGpsLinesOpenTheLiveMapOverIt) {
    startTrack("walk.gpx");
    loop.advance(60);
    auto& timer = *app->prefs().prefs.timerInfo[0];
    timer.seconds = 600;
    timer.taskInfo1 = "Walk";
    app->screenContext().timers.startTimer(0, 0);
    app->screenContext().open.timers.showTimerInd(0, true, true);
    loop.advance(30);
    auto* screen = dynamic_cast<TimerController*>(app->navController()->presentedViewController());
    ASSERT_NE(screen, nullptr);
    const json tree = client->tree();
    const auto lines = shown(tree, "lblGps1");
    ASSERT_EQ(lines.size(), 1u) << tree.dump(1);
    const json& runs = (*lines[0].node)["runs"];
    ASSERT_FALSE(runs.empty()) << lines[0].node->dump();
    EXPECT_EQ(runs[0].value("text", std::string()), fnd::localized("wkMapTtl") + " ");
    // The recording's news reach the presented screen: the walk since it opened is counted.
    EXPECT_NE(runs[1].value("text", std::string()), "0'00\"");
    EXPECT_TRUE(shown(tree, "btnPause").empty());
    snapshot("Timer", "gps");

    tapNamed("btnGps");
    loop.advance(5);
    auto* map = dynamic_cast<WkMapController*>(screen->presentedViewController());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->active());
    EXPECT_EQ(map->title(), "Walk");
    EXPECT_FALSE(map->locations().empty());
    snapshot("Timer", "gps-map");
    tapNamed("btnClose");
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(app->navController()->presentedViewController(), screen);
    app->screenContext().timers.stopTimer(0);
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    app->sensors().gpsDisconnect();
}

// A log opened from the history is itself presented: its stored map opens over it.
TEST_P(WkMapDisplayTest, AStoredMapOpensOverAPresentedLog) {
    ELDay day;
    day.title = "Run";
    day.gpsData = std::make_shared<GpsCombo>();
    for (int i = 0; i < 30; ++i) day.gpsData->addTime(loop.now() + i, 48 + 0.00003 * i, 11, 500);
    // A presented screen with its own way back stands in for the log.
    auto log = std::make_shared<WkMapController>(app->screenContext(), day.gpsData);
    app->navController()->presentViewController(log, false);
    loop.advance(1);
    app->screenContext().open.sensors.showWkMapForWk(day, -1);
    loop.advance(1);
    EXPECT_NE(dynamic_cast<WkMapController*>(log->presentedViewController()), nullptr);
    log->dismissViewController(false);
    app->navController()->dismissViewController(false);
    loop.advance(1);
}

INSTANTIATE_TEST_SUITE_P(Devices, WkMapDisplayTest, ::testing::Values("phone375", "tablet"));
