#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/bluetooth/RecordedStrap.h"
#include "Platform/bluetooth/StrapReplay.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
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
        quitAsKilled();
        strap_.reset();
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
    KVTimerInfo& slot(int i) { return *app->prefs().prefs.timerInfo[static_cast<size_t>(i)]; }
    // The program ended by the system (SIGTERM: it ends as the platform ends it) and started
    // again on the same documents.
    void endAndStart() {
        quit();
        strap_.reset();
        ASSERT_TRUE(launch());
        strapInRange();
        loop.advance(1);
        kvtest::settleHr(*app, loop);
    }
    // Connects the strap of the fixture from the banner's Connect and its picker.
    void connectStrap() {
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
    }
    WkLogDayEditController* editor() {
        return dynamic_cast<WkLogDayEditController*>(app->navController()->topViewController());
    }
    // History's "+" (from its list), Log, then Running added to the new session and its log opened,
    // with GPS and the strap connected, not started yet: the running log over the editor.
    ExLogMoveController* connectRunFromHistory() {
        app->prefs().prefs.gpsOn = true;
        tapNamed("btnWkHist");
        exlibSelection(app->exlibOpeners()).exercise.reset();
        app->screenContext().open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
        loop.advance(1);
        tapNamed("btnTbLog");
        loop.advance(1);
        auto* edit = editor();
        if (!edit) return nullptr;
        edit->addExIdn(31);  // running
        loop.advance(1);
        edit->exSetsAction(0);
        loop.advance(1);
        auto* run =
            dynamic_cast<ExLogMoveController*>(app->navController()->presentedViewController());
        if (!run) return nullptr;
        loadRun(0);
        connectStrap();
        tapBanner(HrGpsHeader::GpsConnect);
        this->run(1);
        return run;
    }
    // The same, and the stopwatch started.
    ExLogMoveController* startRunFromHistory() {
        auto* run = connectRunFromHistory();
        if (!run) return nullptr;
        tapNamed("btnTimeTtl");
        const json tree = client->tree();
        const json* sheet = shownAlert(tree);
        if (!sheet) return nullptr;
        post({{"type", "answer"}, {"title", (*sheet)["alert"]["actions"][0]["title"]}});
        return run;
    }
    // The log presented over the session editor.
    ExLogMoveController* logOverEditor() {
        return editor() ? dynamic_cast<ExLogMoveController*>(
                              app->navController()->presentedViewController())
                        : nullptr;
    }
    // Today's workout log of a run, with GPS and the strap connected and the stopwatch started.
    ExLogMoveController* startRunInWorkout() {
        app->prefs().prefs.gpsOn = true;
        auto* screen = openTodaysLog(app->kv()->exercises().exByIdn(31, true));  // running
        if (!screen || !screen->session().inWorkout()) return nullptr;
        loadRun(0);
        connectStrap();
        tapBanner(HrGpsHeader::GpsConnect);
        run(1);
        tapNamed("btnTimeTtl");
        const json tree = client->tree();
        const json* sheet = shownAlert(tree);
        if (!sheet) return nullptr;
        post({{"type", "answer"}, {"title", (*sheet)["alert"]["actions"][0]["title"]}});
        if (app->navController()->presentedViewController())
            app->navController()->dismissViewController(false);
        return log();
    }
    // A minute and a half of the run, the strap silent for a minute, and its rates again, then
    // STOP: no rate shows while none comes, and the move's average and maximum are the stored
    // samples' all along.
    void strapFallsSilent(ExLogMoveController& log) {
        const double started = slot(0).tmStart;
        const auto hrText = [this] {
            const json tree = client->tree();
            const json* value = DisplayClient::find(tree["root"], [](const json& n) {
                return n.value("tag", 0) == HrGpsHeader::HrValue && !n.value("hidden", false);
            });
            return value ? value->value("text", std::string()) : std::string();
        };
        const auto expectMoveFollowsSamples = [&](const char* when) {
            SCOPED_TRACE(when);
            double sum = 0, n = 0, max = 0;
            // Over the move's own time, which ends at its last whole second.
            const double end = log.session().cardio.ttlTmEnd;
            for (const auto& v : app->sensors().hrLoadFromTime(started, end))
                if (v.tm >= started && v.tm <= end && v.val > 0) {
                    sum += v.val;
                    ++n;
                    max = std::max<double>(max, v.val);
                }
            ASSERT_GT(n, 0);
            EXPECT_NEAR(log.session().cardio.ttlHrAvg, sum / n, 2);
            EXPECT_EQ(log.session().cardio.ttlHrMax, max);
        };
        run(90);
        EXPECT_NE(hrText(), "");
        // The same strap, connected, from now on silent for a minute.
        bt::RecordedStrap silent = strap_->strap();
        std::erase_if(silent.values, [](const auto& v) { return v.offset < 60; });
        strap_.reset();
        run(1);
        strap_ = std::make_unique<bt::StrapReplay>(radio, silent, loop);
        run(10);
        ASSERT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
        EXPECT_EQ(hrText(), "") << "no rate shows while none comes";
        run(60);
        EXPECT_NE(hrText(), "") << "its rates come again";
        expectMoveFollowsSamples("after the silence");
        tapNamed("btnTimeTtl");  // STOP
        run(1);
        expectMoveFollowsSamples("stopped");
    }
    // The stored run of the session at `key`: its start, time, distance in metres and average
    // heart rate.
    std::vector<double> storedRun(double key) {
        char dt[32];
        std::snprintf(dt, sizeof dt, "%.0f", key);
        const auto stored = rows(
            std::string("SELECT tmstart, ttltm, ttldst, dstunit, hravg FROM exlog WHERE dt = ") +
            dt);
        if (stored.size() != 1) return {};
        const double metres = std::stod(stored[0][2]) * (stored[0][3] == "0" ? 1609.343989 : 1000);
        return {std::stod(stored[0][0]), std::stod(stored[0][1]), metres, std::stod(stored[0][4])};
    }

    void runAcross(double change);

    GpsFeedScope feedScope;
    std::unique_ptr<bt::StrapReplay> strap_;
};

// A run with a strap and GPS, killed (nothing saved at its end) and started again: the workout
// comes back with its strap connected again and its move's stopwatch going on, so that the
// move's distance is the track's over the same time.
TEST_P(RunRestartDisplayTest, ARunKilledMidwayComesBackWithItsStrapAndItsStopwatch) {
    auto ex = app->kv()->exercises().exByIdn(31, true);  // running
    ASSERT_TRUE(ex && ex->getExType() == 4);
    app->prefs().prefs.gpsOn = true;
    auto* screen = openTodaysLog(ex);
    ASSERT_TRUE(screen && screen->session().inWorkout());
    const std::string key = std::to_string(screen->session().dtPerformed());
    loadRun(0);
    connectStrap();
    if (HasFatalFailure()) return;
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
    // The remembered strap connects by itself and GPS, which recorded the run, records again;
    // the move's stopwatch goes on from its start.
    ASSERT_TRUE(app->sensors().hrMonitor());
    EXPECT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
    EXPECT_TRUE(app->sensors().gpsActive());
    EXPECT_EQ(slot(0).tmStart, started);
    EXPECT_EQ(titleOf("btnTimeTtl"), fnd::localized("kbdBtnSTOP"));
    // Where the run went on meanwhile.
    loadRun(static_cast<std::size_t>(clock.now() - started) + 5);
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
    EXPECT_NEAR(to - from, 181, 3) << "the time between the runs counts";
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

// A run logged from History's "+" (the day editor's log of a new session) that the system ends
// 30 s after START: the session and its run are in the user file, and the restart opens the
// editor on them with the strap and GPS taken up again and the run's log over it, its stopwatch
// going on from its START, as after a kill a moment later.
TEST_P(RunRestartDisplayTest, ARunLoggedFromHistoryOutlivesTheProgramsEnd) {
    auto* log = startRunFromHistory();
    ASSERT_TRUE(log);
    const double key = editor() ? editor()->logic().eldCopy()->date : 0;
    const double started = slot(0).tmStart;
    ASSERT_NE(started, 0);
    run(30);
    endAndStart();
    ASSERT_TRUE(editor()) << "the editor comes back";
    EXPECT_EQ(editor()->logic().eldCopy()->date, key);
    ASSERT_TRUE(app->sensors().hrMonitor());
    EXPECT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
    const auto stored = storedRun(key);
    ASSERT_EQ(stored.size(), 4u) << "the run is in the user file";
    EXPECT_EQ(stored[0], started);
    EXPECT_GE(stored[1], 20);
    EXPECT_GT(stored[2], 30);
    EXPECT_GT(stored[3], 0);

    for (const bool killed : {false, true}) {
        if (killed) {
            run(5);
            killAndStart();
        }
        auto* back =
            dynamic_cast<ExLogMoveController*>(app->navController()->presentedViewController());
        ASSERT_TRUE(back && editor()) << "the run's log comes back over the editor " << killed;
        EXPECT_EQ(slot(0).tmStart, started);
        EXPECT_EQ(titleOf("btnTimeTtl"), fnd::localized("kbdBtnSTOP"));
        EXPECT_TRUE(app->sensors().gpsActive()) << killed;
    }
    // GPS records where the run went on meanwhile.
    loadRun(static_cast<std::size_t>(clock.now() - started) + 5);
    run(30);
    tapNamed("btnTimeTtl");  // STOP
    run(1);
    const auto timed = storedRun(key);
    ASSERT_EQ(timed.size(), 4u);
    EXPECT_EQ(timed[0], started);
    EXPECT_NEAR(timed[1], clock.now() - started, 3) << "the time counts from START";
    EXPECT_GT(timed[2], stored[2] + 50) << "the run's track goes on";
}

// The same run killed (nothing saved at its end) right after STOP: the run keeps its time, its
// distance and its heart rate.
TEST_P(RunRestartDisplayTest, ARunLoggedFromHistoryKilledAfterStopKeepsItsValues) {
    auto* log = startRunFromHistory();
    ASSERT_TRUE(log);
    const double key = editor() ? editor()->logic().eldCopy()->date : 0;
    run(67);
    // STOP, as the button's touch ends.
    const std::function<ui::Button*(ui::View&)> stop = [&](ui::View& v) -> ui::Button* {
        if (auto* b = dynamic_cast<ui::Button*>(&v); b && b->identifier() == "btnTimeTtl") return b;
        for (const auto& sub : v.subviews())
            if (auto* found = stop(*sub)) return found;
        return nullptr;
    };
    auto* button = stop(log->view());
    ASSERT_TRUE(button);
    button->sendActions(ui::TouchUpInside);
    loop.advance(1);
    ASSERT_EQ(slot(0).tmStart, 0) << "stopped";
    killAndStart();
    ASSERT_TRUE(editor()) << "the editor comes back";
    const auto stored = storedRun(key);
    ASSERT_EQ(stored.size(), 4u) << "the run is in the user file";
    EXPECT_NEAR(stored[1], 67, 2);
    EXPECT_GT(stored[2], 100);
    EXPECT_GT(stored[3], 0);

    // Where it was: the run's log over the editor, stopped, its strap back; its stopwatch
    // resumes the run.
    ASSERT_TRUE(logOverEditor()) << "the run's log comes back over the editor";
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
    run(20);
    tapNamed("btnTimeTtl");
    const json tree = client->tree();
    const json* sheet = shownAlert(tree);
    ASSERT_TRUE(sheet) << tree.dump(1);
    std::string resume;
    for (const auto& action : (*sheet)["alert"]["actions"])
        if (action.value("title", std::string()).find(fnd::localized("StopwatchResume")) !=
            std::string::npos)
            resume = action["title"];
    ASSERT_FALSE(resume.empty()) << sheet->dump(1);
    post({{"type", "answer"}, {"title", resume}});
    ASSERT_NE(slot(0).tmStart, 0) << "resumed";
    if (auto* over = logOverEditor(); over && over->presentedViewController())
        over->dismissViewController(false);
    run(30);
    tapNamed("btnTimeTtl");  // STOP
    run(1);
    const auto resumed = storedRun(key);
    ASSERT_EQ(resumed.size(), 4u);
    EXPECT_EQ(resumed[0], stored[0]) << "the run keeps its start";
    EXPECT_NEAR(resumed[1], 67 + 30, 3) << "and adds what was run after the resume";
}

// The same session killed after Connect and before START: it comes back with its run, in the
// run's log over the editor, with the strap and GPS recording again.
TEST_P(RunRestartDisplayTest, ARunLoggedFromHistoryKilledBeforeStartComesBackWithItsRun) {
    auto* log = connectRunFromHistory();
    ASSERT_TRUE(log);
    const double key = editor() ? editor()->logic().eldCopy()->date : 0;
    ASSERT_NE(key, 0);
    run(20);
    killAndStart();
    ASSERT_TRUE(editor()) << "the editor comes back";
    EXPECT_EQ(editor()->logic().eldCopy()->date, key);
    EXPECT_EQ(storedRun(key).size(), 4u) << "the session and its run are in the user file";
    ASSERT_TRUE(logOverEditor()) << "the run's log comes back over the editor";
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
    EXPECT_TRUE(app->sensors().gpsActive());
}

// A routine workout whose clock was started, with the strap connected but nothing logged yet,
// ended by the system after 40 s: the workout comes back with its clock going on from its start
// and its strap connected.
TEST_P(RunRestartDisplayTest, AWorkoutWithOnlyItsClockStartedComesBackRunning) {
    routinesSelection(app->routinesOpeners()).workout = app->kv()->routines().wkByIdn(2);
    app->screenContext().open.exlog.wkListExsForDayInd(0);
    exlibSelection(app->exlibOpeners()).exHeaderInd = 0;
    app->screenContext().open.exlog.addExLogMoveForDate(
        ELDay::dateTimeForDate(app->kv()->tdDate(), 1), 0);
    loop.advance(1);
    auto* screen = log();
    ASSERT_TRUE(screen && screen->session().inWorkout());
    connectStrap();
    screen->session().wkTimeStartStop();
    const double started = slot(3).tmStart;
    ASSERT_NE(started, 0);
    run(40);
    endAndStart();
    ASSERT_TRUE(log()) << "the workout comes back";
    EXPECT_EQ(slot(3).tmStart, started);
    ASSERT_TRUE(app->sensors().hrMonitor());
    EXPECT_EQ(app->sensors().hrMonitor()->state(), KVHRMonitor::Connected);
}

// The same run killed a minute in, GPS recording again after the start but no fix coming yet:
// the move's distance is the stored track's over the move's time, not the last periodic
// write's.
TEST_P(RunRestartDisplayTest, ARunKilledKeepsTheDistanceOfItsStoredTrack) {
    auto* log = startRunFromHistory();
    ASSERT_TRUE(log);
    const double key = editor() ? editor()->logic().eldCopy()->date : 0;
    const double started = slot(0).tmStart;
    run(65);
    // No more fixes: the receiver has lost the sky.
    ASSERT_EQ(client->post({{"type", "device"}, {"feed", "location"}, {"action", "remove"}}), 204);
    killAndStart();
    auto* back =
        dynamic_cast<ExLogMoveController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(back);
    EXPECT_TRUE(app->sensors().gpsActive());
    run(3);
    tapNamed("btnTimeTtl");  // STOP
    run(1);
    const auto stored = storedRun(key);
    ASSERT_EQ(stored.size(), 4u);
    GpsCombo track;
    app->sensors().gpsCombo(&track, started, clock.now() + 1);
    const double metres = track.agrFromTime(started, clock.now() + 1).ttlDist();
    ASSERT_GT(metres, 100) << "the track holds the minute before the kill";
    EXPECT_NEAR(stored[2], metres, metres * 0.02);
}

// A strap that stays connected but falls silent during a run, from the history or in a
// workout: the banner shows no rate a few seconds on, and the move's average and maximum are
// those of the stored samples throughout.
TEST_P(RunRestartDisplayTest, ASilentStrapShowsNoRateAndTheMoveFollowsItsSamples) {
    auto* log = startRunFromHistory();
    ASSERT_TRUE(log);
    strapFallsSilent(*log);
}

TEST_P(RunRestartDisplayTest, ASilentStrapInAWorkoutShowsNoRateAndTheMoveFollowsItsSamples) {
    auto* log = startRunInWorkout();
    ASSERT_TRUE(log);
    strapFallsSilent(*log);
}

// A run from History's "+" across one of Europe/Berlin's clock changes of 2026 (both at 01:00
// UTC), started 100 s before it and stopped 3:40 later, with the strap and GPS: its move is
// stored from START to STOP as instants (start before end, its length the time run), inside its
// session, and its heart-rate samples and track go on past the change to the STOP.
void RunRestartDisplayTest::runAcross(double change) {
    struct Zone {
        std::string saved = fnd::TimeZone::current().id();
        Zone() { fnd::TimeZone::setCurrent("Europe/Berlin"); }
        ~Zone() { fnd::TimeZone::setCurrent(saved); }
    } zone;
    clock.set(change - 100);
    loop.advance(1);
    auto* log = startRunFromHistory();
    ASSERT_TRUE(log);
    const double key = editor() ? editor()->logic().eldCopy()->date : 0;
    const double started = slot(0).tmStart;
    ASSERT_LT(started, change);
    // The stopwatch's own screen closed to the log.
    if (log->presentedViewController()) log->dismissViewController(false);
    run(220);
    const double stopped = clock.now();
    tapNamed("btnTimeTtl");  // STOP
    run(1);
    const auto day = app->kv()->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(day && day->moves && day->moves->size() == 1u);
    const WMove& ran = *day->moves->front();
    EXPECT_EQ(ran.tmStart, started);
    EXPECT_GT(ran.tmEnd, change);
    EXPECT_NEAR(ran.tmEnd, stopped, 2);
    EXPECT_NEAR(ran.ttltm, stopped - started, 2);
    EXPECT_LE(day->tmStart, ran.tmStart);
    EXPECT_GE(day->tmEnd, ran.tmEnd);
    // The heart-rate chart's samples and the map's track reach the STOP.
    double lastHr = 0;
    for (const auto& v : log->session().elDay()->hrVals) lastHr = std::max(lastHr, v.tm);
    EXPECT_GT(lastHr, ran.tmEnd - 5) << "heart rate until " << lastHr - change << " s";
    GpsCombo track;
    app->sensors().gpsCombo(&track, ran.tmStart, ran.tmEnd + 1);
    const auto points = track.locationsFromTime(ran.tmStart, ran.tmEnd + 1);
    ASSERT_FALSE(points.empty());
    EXPECT_GT(points.back().time, ran.tmEnd - 15)
        << "track until " << points.back().time - change << " s";
}

TEST_P(RunRestartDisplayTest, ARunAcrossTheSpringClockChangeKeepsItsInstants) {
    runAcross(796438800);  // 02:00 CET becomes 03:00 CEST
}

TEST_P(RunRestartDisplayTest, ARunAcrossTheAutumnClockChangeKeepsItsInstants) {
    runAcross(814582800);  // 03:00 CEST becomes 02:00 CET
}

INSTANTIATE_TEST_SUITE_P(Devices, RunRestartDisplayTest, ::testing::Values("phone", "tablet"));

}  // namespace
