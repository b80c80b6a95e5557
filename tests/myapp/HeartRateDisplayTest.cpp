/*
 * Works the heart-rate feature as a person at the display does: straps are loaded by posting to
 * the device feed, buttons are found in the JSON view tree and tapped by their id. The first test
 * connects a remembered strap without a picker and looks for the heart on the badge and for rows
 * in the database. The second loads two straps, opens the picker from the top bar and chooses one.
 * The feed shares the radio and loop of the fixture, so what is posted reaches the monitor once
 * time advances and the work settles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "Classes/context/ShellOpeners.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/RecordedStrap.h"
#include "Platform/bluetooth/StrapFeed.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DeviceFeeds.h"
#include "tests/myapp/AppStrap.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/FixtureText.h"

namespace {

using nlohmann::json;

// The running program with the display's heart-rate feed on the application's radio.
class HeartRateDisplayTest : public MyAppDisplayTest {
  protected:
    // The program is brought up first and the feed added after it; TearDown goes the opposite way,
    // so the feed can no longer be reached by name while the program is taken down.
    void SetUp() override {
        MyAppDisplayTest::SetUp();
        fnd::DeviceFeeds::shared().add(bt::StrapFeed::kName, feed);
    }
    void TearDown() override {
        fnd::DeviceFeeds::shared().remove(bt::StrapFeed::kName);
        MyAppDisplayTest::TearDown();
    }

    // Loads the fixture strap through the display's Devices feed, as the page does.
    void load(const std::string& fixture) {
        post({{"type", "device"},
              {"feed", "heart-rate"},
              {"action", "load"},
              {"name", fixture},
              {"text", kvtest::fixtureText("sensors/" + fixture)}});
    }

    // Built from the base class's radio and loop, which exist by then because base classes are
    // constructed before members. The registry shares ownership of the feed until TearDown removes
    // it.
    std::shared_ptr<bt::StrapFeed> feed = std::make_shared<bt::StrapFeed>(radio, loop);
};

TEST_F(HeartRateDisplayTest, AStrapLoadedThroughTheDisplayRecordsAndPutsTheHeartOnTheBadge) {
    const std::string text = kvtest::fixtureText("sensors/intervals-20min.strap");
    // std::get throws if parsing gave the other alternative, so an unreadable fixture ends the
    // test here instead of failing later in a less obvious place.
    const auto strap = std::get<bt::RecordedStrap>(bt::RecordedStrap::parse(text));
    // A screen with the file badge, and the strap as the monitor remembered from a last run.
    app->screenContext().open.shell.showSettings();
    loop.advance(1);
    // The identifier is stored before the scan, and no strap is picked anywhere in this test, so
    // the connection has to come from the remembered one.
    app->prefsTexts().hrDevices = strap.identifier;

    post({{"type", "device"},
          {"feed", "heart-rate"},
          {"action", "load"},
          {"name", "intervals-20min.strap"},
          {"text", text}});
    KVHRMonitor* monitor = app->sensors().hrMonitor();
    ASSERT_TRUE(monitor);
    kvtest::settleHr(*app, loop);
    ASSERT_TRUE(monitor->scan());
    // The strap's time advances second by second, long enough for at least two rows to be stored.
    for (int s = 0; s < 130; ++s) {
        loop.advance(1);
        kvtest::settleHr(*app, loop);
    }
    ASSERT_EQ(monitor->state(), KVHRMonitor::Connected);

    const json tree = client->tree();
    // Nodes need not carry every key, so each lookup names a default. Hidden nodes are ruled out
    // because a badge that is in the tree but not shown would not count.
    const json* badge = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("text", std::string()).find("♥") != std::string::npos &&
               !n.value("hidden", false);
    });
    ASSERT_NE(badge, nullptr) << tree.dump(1);
    const auto stored = kvtest::storedRows((docs.path() / "kvhr.db3").string(),
                                           "SELECT dtstart,dtend,val FROM hr ORDER BY dtstart");
    ASSERT_GE(stored.size(), 2u);
    // The columns are start, end and value, so this says that the first row ends no later than the
    // second begins. They come back as text and are compared as numbers, since as text "9" would
    // sort after "10".
    EXPECT_LE(std::stod(stored[0][1]), std::stod(stored[1][0]));
}

TEST_F(HeartRateDisplayTest, TheTopBarsConnectFindsTwoStrapsOpensThePickerAndATapConnectsOne) {
    load("intervals-20min.strap");
    load("dropout.strap");
    KVHRMonitor* monitor = app->sensors().hrMonitor();
    ASSERT_TRUE(monitor);
    kvtest::settleHr(*app, loop);

    app->screenContext().open.shell.showTools();
    loop.advance(1);
    const json before = client->tree();
    auto* titleView = app->topNavBarTitleView();
    ASSERT_NE(titleView, nullptr);
    // The title changes with the screen, so the button is matched against what the title view
    // holds now, not against a fixed text.
    const json* title = DisplayClient::find(before["root"], [&](const json& n) {
        return n.value("kind", "") == "button" && n.value("title", "") == titleView->title();
    });
    ASSERT_NE(title, nullptr) << before.dump(1);
    post({{"type", "tap"}, {"view", (*title)["id"]}});
    loop.advance(0.5);
    ASSERT_TRUE(app->topMenuShown());
    // The heart-rate half's connect button comes first in the strip, GPS's second.
    const json bar = client->tree(before["version"].get<std::uint64_t>());
    // Either wording of the label is accepted. The search takes the first match, so the order of
    // the two halves decides which connect button is tapped.
    const json* connect = DisplayClient::find(bar["root"], [](const json& n) {
        const std::string text = n.value("title", std::string());
        return (text == fnd::localized("ConnectS") || text == fnd::localized("Connect")) &&
               !n.value("hidden", false);
    });
    ASSERT_NE(connect, nullptr) << bar.dump(1);
    post({{"type", "tap"}, {"view", (*connect)["id"]}});
    // Gives the scan five seconds to find both straps. The settling after the loop handles what
    // the last advance brought in.
    for (int s = 0; s < 5; ++s) {
        kvtest::settleHr(*app, loop);
        loop.advance(1);
    }
    kvtest::settleHr(*app, loop);
    ASSERT_EQ(monitor->peripherals().size(), 2u);
    ASSERT_NE(dynamic_cast<HrSelectController*>(app->navController()->presentedViewController()),
              nullptr);

    const json tree = client->tree();
    // The row is found by the strap's name as shown, and the identifier checked after the tap
    // proves that the row chosen belongs to the strap selected.
    const json* second = DisplayClient::find(
        tree["root"], [](const json& n) { return n.value("text", std::string()) == "TICKR 3F21"; });
    ASSERT_NE(second, nullptr) << tree.dump(1);
    post({{"type", "tap"}, {"view", (*second)["id"]}});
    // The picker needs time to close and the monitor to take up the choice before either is
    // checked.
    loop.advance(1);
    kvtest::settleHr(*app, loop);
    ASSERT_TRUE(monitor->selectedPeripheral());
    EXPECT_EQ(monitor->selectedPeripheral()->identifier(), "5C2D8E11-94A7-4F0B-8C3E-2A6D7B9E1F04");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    EXPECT_TRUE(app->topMenuShown()) << "the menu comes back after a pick";
}

}  // namespace
