#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/bluetooth/RecordedStrap.h"
#include "Platform/bluetooth/StrapReplay.h"
#include "tests/myapp/AppStrap.h"
#include "tests/myapp/DeviceDisplayTest.h"
#include "tests/myapp/GpsFeedScope.h"
#include "tests/support/FixtureText.h"

using nlohmann::json;

namespace {

class RunRestartDisplayTest : public DeviceDisplayTest {
  protected:
    // The tablet with a GPS receiver (the cellular model).
    void SetUp() override {
        withGps = true;
        DeviceDisplayTest::SetUp();
    }
    ExLogMoveController* log() {
        return dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    }
    // Taps the shown control of the heart-rate and GPS banner with that tag.
    void tapBanner(int tag) {
        const json tree = client->tree();
        const json* found = DisplayClient::find(tree["root"], [tag](const json& n) {
            return n.value("tag", 0) == tag && !n.value("hidden", false);
        });
        ASSERT_TRUE(found) << tag;
        post({{"type", "tap"}, {"view", (*found)["id"]}});
    }
    // The 5 km run from its `from`-th point on, as the location feed walks it.
    void loadRun(std::size_t from) {
        std::string text = kvtest::fixtureText("sensors/run-5km.gpx");
        const auto first = text.find("<trkpt");
        auto cut = first;
        for (std::size_t i = 0; i < from; ++i) cut = text.find("<trkpt", cut + 1);
        text.erase(first, cut - first);
        ASSERT_EQ(client->post({{"type", "device"},
                                {"feed", "location"},
                                {"action", "load"},
                                {"name", "run.gpx"},
                                {"text", text}}),
                  204);
    }
    // The strap of the fixture in range, sending as the loop's time passes.
    void strapInRange() {
        auto parsed =
            bt::RecordedStrap::parse(kvtest::fixtureText("sensors/intervals-20min.strap"));
        strap_.reset();
        strap_ =
            std::make_unique<bt::StrapReplay>(radio, std::get<bt::RecordedStrap>(parsed), loop);
    }
    void run(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            loop.advance(1);
            kvtest::settleHr(*app, loop);
        }
    }
    // The program killed (nothing saved at its end) and started again on the same documents.
    void killAndStart() {
        namespace fs = std::filesystem;
        const fs::path killed = fs::path(docs.path()).string() + "-killed";
        fs::remove_all(killed);
        fs::copy(docs.path(), killed, fs::copy_options::recursive);
        quit();
        strap_.reset();
        fs::remove_all(docs.path());
        fs::rename(killed, docs.path());
        ASSERT_TRUE(launch());
        strapInRange();
        loop.advance(1);
        kvtest::settleHr(*app, loop);
    }
    std::string titleOf(const std::string& name) {
        const json tree = client->tree();
        const auto found = shown(tree, name);
        return found.empty() ? "" : found[0].node->value("title", std::string());
    }
    KVTimerInfo& slot(int i) { return *app->prefsRef().timerInfo[static_cast<size_t>(i)]; }

    GpsFeedScope feedScope;
    std::unique_ptr<bt::StrapReplay> strap_;
};

// A run with a strap and GPS, killed (nothing saved at its end) and started again: the workout
// comes back with its strap connected again and its move's stopwatch going on, so that the
// move's distance is the track's over the same time.
TEST_P(RunRestartDisplayTest, ARunKilledMidwayComesBackWithItsStrapAndItsStopwatch) {
    auto ex = app->kv()->exercises().exByIdn(31, true);  // running
    ASSERT_TRUE(ex && ex->getExType() == 4);
    app->prefsRef().gpsOn = true;
    auto* screen = openTodaysLog(ex);
    ASSERT_TRUE(screen && screen->session().inWorkout());
    const std::string key = std::to_string(screen->session().dtPerformed());
    loadRun(0);
    strapInRange();
    tapBanner(HrGpsHeader::HrConnect);
    run(4);
    const json picker = client->tree();
    const json* row = DisplayClient::find(picker["root"], [this](const json& n) {
        return n.value("text", std::string()) == strap_->strap().name;
    });
    ASSERT_TRUE(row) << picker.dump(1);
    post({{"type", "tap"}, {"view", (*row)["id"]}});
    run(1);
    ASSERT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
    tapBanner(HrGpsHeader::GpsConnect);
    run(1);
    ASSERT_TRUE(app->sensors().gpsActive());

    tapNamed("btnTimeTtl");
    const json tree = client->tree();
    const json* sheet = shownAlert(tree);
    ASSERT_TRUE(sheet);
    post({{"type", "answer"}, {"title", (*sheet)["alert"]["actions"][0]["title"]}});
    const double started = slot(0).tmStart;
    ASSERT_NE(started, 0);
    if (app->navController()->presentedViewController())
        app->navController()->dismissViewController(false);
    run(120);

    killAndStart();
    ASSERT_TRUE(log());
    // The remembered strap connects by itself; the move's stopwatch goes on from its start.
    ASSERT_TRUE(app->sensors().hrMonitor());
    EXPECT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
    EXPECT_EQ(slot(0).tmStart, started);
    EXPECT_EQ(titleOf("btnTimeTtl"), fnd::localized("kbdBtnSTOP"));
    // GPS records again when the person connects it, where the run went on meanwhile.
    loadRun(static_cast<std::size_t>(clock.now() - started) + 5);
    tapBanner(HrGpsHeader::GpsConnect);
    run(60);
    const json banner = client->tree();
    const json* state = DisplayClient::find(banner["root"], [](const json& n) {
        return n.value("tag", 0) == HrGpsHeader::HrValue && !n.value("hidden", false);
    });
    ASSERT_TRUE(state);
    EXPECT_GT(std::stoi(state->value("text", std::string("0"))), 0);

    tapNamed("btnTimeTtl");  // STOP
    run(1);
    const auto stored =
        rows("SELECT tmstart, tmend, ttldst, dstunit, hravg FROM exlog WHERE dt = " + key);
    ASSERT_EQ(stored.size(), 1u);
    const double from = std::stod(stored[0][0]), to = std::stod(stored[0][1]);
    EXPECT_NEAR(to - from, 185, 3) << "the time between the runs counts";
    // The move's distance is the run's: the track the map and the end page show over the
    // move's time (the track also holds the fixes between GPS Connect and START).
    const auto* day = log()->session().elDay();
    ASSERT_TRUE(day && day->gpsData);
    const double track = day->gpsData->agrFromTime(from, to + 1).ttlDist();
    const double metres = std::stod(stored[0][2]) * (stored[0][3] == "0" ? 1609.343989 : 1000);
    EXPECT_GT(metres, 500);
    EXPECT_NEAR(metres, track, track * 0.02);
    EXPECT_GT(std::stoi(stored[0][4]), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, RunRestartDisplayTest, ::testing::Values("phone", "tablet"));

}  // namespace
