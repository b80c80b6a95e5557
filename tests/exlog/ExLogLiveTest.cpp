#include "Classes/exlog/ExLogLive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/MovePauses.h"
#include "Classes/entities/MoveTopSpeed.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMemoryWriter.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogTimerBar.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/location/Location.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Today's log of a cardio move that logs its time, distance and heart rate, kept by this device
// from ten minutes ago to ten minutes ahead.
class ExLogLiveTest : public ::testing::Test {
  protected:
    ExLogLiveTest() : ctx(KV_BUNDLE_DIR) {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        const ExLogTestExercises found(ctx.model(), 16 | 32 | 256);
        weights = found.weights;
        cardio = found.cardio;
        ctx.prefs.deviceUid = 41;
    }
    ~ExLogLiveTest() override { screen.reset(); }

    void open(const std::shared_ptr<Exercise>& ex) {
        ASSERT_TRUE(ex);
        ctx.exlibState.exercise = ex;
        const double today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        day().devuid = 41;
        day().tmStart = now() - 600;
        day().tmEnd = now() + 600;
        move().tmStart = move().tmEnd = 0;
    }
    // The 375-point phone with the heart-rate option on and the radio's support known.
    void phoneWithMonitor() {
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        ctx.prefs.hrMonitorOn = true;
        ctx.probeBluetooth();
        ctx.hrMonitor();
        ctx.settleHr();
    }
    ELDay& day() { return *screen->session().elDay(); }
    WMove& move() { return *screen->session().wmove(); }
    ExLogCardioCopy& header() { return screen->session().cardio; }
    double now() { return ctx.clock().now(); }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> cardio, weights;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_F(ExLogLiveTest, HeartRateSamplesOfTheSessionReachTheDayAndTheAutomaticHeader) {
    open(cardio);
    header().ttlTmStart = now() - 300;
    header().ttlTmEnd = now() + 300;
    ctx.hrAddValues({{now() - 20, 120}, {now() - 10, 140}});
    ASSERT_TRUE(ctx.hrActive());
    screen->hrValueChanged();
    ASSERT_EQ(day().hrVals.size(), 2u);
    EXPECT_TRUE(header().hrauto) << "an empty header turns automatic";
    EXPECT_GT(header().ttlHrMax, 0);
    EXPECT_TRUE(screen->session().wkHeader().dirty);
    // Taken once.
    screen->hrValueChanged();
    EXPECT_EQ(day().hrVals.size(), 2u);
}

// The banner's value is what a person reads: it follows every new rate, not only the first.
TEST_F(ExLogLiveTest, TheBannersDrawnRateFollowsTheStrap) {
    phoneWithMonitor();
    open(cardio);
    for (int rate : {140, 153, 105}) {
        ctx.hrAddValues({{now(), rate}});
        screen->hrValueChanged();
        ctx.loop().advance(0.1);
        auto* banner = ctx.driver().find<ui::View>("vHrGps");
        ASSERT_TRUE(banner);
        auto* value = dynamic_cast<ui::Label*>(banner->viewWithTag(HrGpsHeader::HrValue));
        ASSERT_TRUE(value);
        EXPECT_FALSE(value->isHidden());
        EXPECT_EQ(value->describe(), "\"" + std::to_string(rate) + "\"");
        ctx.clock().advance(5);
    }
    // The strap is gone and nothing more comes: a minute after its last rate the strip says so.
    ctx.loop().advance(60);
    auto* banner = ctx.driver().find<ui::View>("vHrGps");
    EXPECT_TRUE(banner->viewWithTag(HrGpsHeader::HrValue)->isHidden());
    EXPECT_FALSE(banner->viewWithTag(HrGpsHeader::HrState)->isHidden());
    screen.reset();
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

// No strap in range and a watch with the application: Connect asks the watch to measure, and
// the banner says to open the application on the watch.
TEST_F(ExLogLiveTest, AskingTheWatchToMeasureSaysToOpenItsApplication) {
    phoneWithMonitor();
    ctx.setWatchPaired(true);
    open(cardio);
    auto* banner = ctx.driver().find<ui::View>("vHrGps");
    ASSERT_TRUE(banner);
    auto* connect = dynamic_cast<ui::Button*>(banner->viewWithTag(HrGpsHeader::HrConnect));
    ASSERT_TRUE(connect);
    ASSERT_TRUE(ctx.driver().tap(*connect)) << ctx.driver().lastError();
    ctx.loop().advance(3.6);
    ctx.settleWatch();
    auto* state = dynamic_cast<ui::Label*>(banner->viewWithTag(HrGpsHeader::HrState));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->attributedText().plainText(), fnd::localized("hrAWOpen"));
    screen.reset();
    ctx.setWatchPaired(false);
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

TEST_F(ExLogLiveTest, SamplesOutsideTheSessionOrOfAnotherDevicesLogAreNotTaken) {
    // The log writes every change through, so it takes every sample of its session; a day edited
    // elsewhere takes only those within its times.
    auto edited = std::make_shared<ELDay>();
    edited->date = fnd::Calendar::current().startOfDay(now());
    edited->moves.emplace();
    edited->moves->push_back(std::make_shared<WMove>(edited->date, 1, cardio));
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), edited, 0, std::make_unique<ExLogMemoryWriter>(),
        ExlogScreenOpeners::followedRoutine(ctx.context()));
    ctx.show(screen);
    struct Case {
        const char* name;
        double endAgo;            // the session ended this long ago
        double moveFrom, moveTo;  // the move's times relative to now
        int devuid;
        bool taken;
    };
    const Case cases[] = {
        {"two hours after the end", 7200, 0, 0, 41, false},
        {"within the move's times", 7200, -60, 60, 41, true},
        {"within the session", -600, 0, 0, 41, true},
        {"another device's log", -600, 0, 0, 42, false},
    };
    for (const auto& c : cases) {
        edited->hrVals.clear();
        edited->tmStart = now() - c.endAgo - 3600;
        edited->tmEnd = now() - c.endAgo;
        edited->devuid = c.devuid;
        move().tmStart = c.moveFrom != 0 ? now() + c.moveFrom : 0;
        move().tmEnd = c.moveTo != 0 ? now() + c.moveTo : 0;
        ctx.hrAddValues({{now(), 130}});
        ExLogLive live(ctx.context(), screen->session());
        EXPECT_EQ(live.takeHr(now()).taken, c.taken) << c.name;
        ctx.clock().advance(1);
    }
}

// After a restart in the middle of a run, GPS recording again makes the session's track live
// with the points stored before the restart, not only the new fixes.
TEST_F(ExLogLiveTest, TheLiveTrackGoesOnFromWhatWasStoredOfTheSession) {
    open(cardio);
    for (int i = 0; i < 60; ++i)
        ctx.gpsStored.emplace_back(now() - 300 + i, 50 + 0.00003 * i, 8, 100);
    ctx.prefs.timerInfo[3]->tmStart = now() - 400;
    ctx.gpsRecordingNow = true;
    day().gpsData.reset();
    ctx.setGpsComboToGraph(nullptr);
    screen->session().recording().setGpsBufToGraph();
    ASSERT_TRUE(day().gpsData);
    EXPECT_EQ(ctx.gpsComboToGraph(), day().gpsData.get());
    EXPECT_EQ(day().gpsData->locationsFromTime(0, 0).size(), 60u);
    ctx.prefs.timerInfo[3]->tmStart = 0;
    ctx.gpsRecordingNow = false;
}

// A 1 Hz run at 3 m/s with three fixes in a row 5 km off: the running move's distance is the
// run's, as a haversine sum of the true fixes says.
TEST_F(ExLogLiveTest, FixesNoRunnerReachesStayOutOfTheMovesDistance) {
    cardio->metCodes = "12150,12010";
    ctx.gps = true;
    ctx.prefs.gpsOn = true;
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    open(cardio);
    screen->livePanel().gpsConnectAction();
    ASSERT_TRUE(ctx.gpsActive());
    ctx.prefs.timerInfo[3]->tmStart = now();
    header().dstauto = true;
    header().ttlDstUnits = 1;
    header().ttlTmStart = now();
    header().ttlTmEnd = now() + 300;
    screen->session().recording().setGpsBufToGraph();
    EXPECT_DOUBLE_EQ(ctx.gpsTopSpeed(), MoveTopSpeed::kOnFoot);
    const double metresPerDegree = 111320.0 * std::cos(50 * std::numbers::pi / 180);
    ctx.clock().advance(5);
    double trueMetres = 0;
    for (int i = 0; i < 150; ++i) {
        const bool off = i >= 60 && i < 63;
        ctx.locationService.deliver({{now(), 50 + (off ? 5000 / 111320.0 : 0),
                                      8 + 3.0 * i / metresPerDegree, 100, 5, 10, 3}});
        if (i > 0) trueMetres += 3;
        ctx.clock().advance(1);
        ctx.loop().runUntilIdle();
    }
    ctx.gpsReleaseHeldFixes();
    screen->gpsValueChanged();
    EXPECT_NEAR(header().ttlDst * 1000, trueMetres, trueMetres * 0.03);
    ctx.prefs.timerInfo[3]->tmStart = 0;
}

TEST_F(ExLogLiveTest, TheFirstFixOnAnEmptyDistanceInYardsTurnsItAutomaticInTheDefaultUnit) {
    open(cardio);
    header().ttlDst = 0;
    header().ttlDstUnits = 7;  // yards
    header().dstauto = false;
    header().ttlTmStart = now() - 120;
    header().ttlTmEnd = now();
    day().gpsData = std::make_shared<GpsCombo>();
    // About a kilometre north in a minute and a half, a fix every ten seconds.
    for (int i = 0; i < 10; ++i) day().gpsData->addTime(now() - 100 + 10 * i, 50 + 0.001 * i, 8, 0);
    screen->gpsValueChanged();
    EXPECT_TRUE(header().dstauto);
    const int32_t unit = screen->session().person().msrSysDef();
    EXPECT_EQ(header().ttlDstUnits, unit);
    EXPECT_NEAR(header().ttlDst, unit == 1 ? 1.0007 : 0.6218, 0.001);
    EXPECT_EQ(screen->tableHeader().hdr<ui::TextField>("edtDist")->placeholder(),
              unit == 1 ? "1.001" : "0.622");
}

TEST_F(ExLogLiveTest, TheMapIsLiveWhileTheDistanceIsAutomaticElseTheStoredTrack) {
    open(cardio);
    ExLogLive live(ctx.context(), screen->session());
    // No track and a typed distance: nothing opens.
    header().dstauto = false;
    screen->livePanel().gpsMapAction();
    EXPECT_FALSE(ctx.called("showWkMapForWk"));
    EXPECT_FALSE(ctx.called("showActiveMapWithTitle"));

    day().gpsData = std::make_shared<GpsCombo>();
    day().gpsData->addTime(now() - 100, 50.0, 8.0, 0);
    screen->livePanel().gpsMapAction();
    EXPECT_TRUE(ctx.called("showWkMapForWk"));

    header().dstauto = true;
    header().ttlDstUnits = 0;
    move().tmStart = now() - 100;
    ctx.setGpsComboToGraph(day().gpsData);
    screen->livePanel().gpsMapAction();
    const auto calls = ctx.callsNamed("showActiveMapWithTitle");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(0), cardio->getName());
    EXPECT_EQ(calls[0].args.at(1), "0");
    EXPECT_EQ(live.mapUnits(), 0);
    header().ttlDstUnits = 1;
    EXPECT_EQ(live.mapUnits(), 1);
    header().ttlDstUnits = 5;  // metres: the person's system
    EXPECT_EQ(live.mapUnits(), screen->session().person().msrSysDef());
}

// After STOP the recording no longer goes into the log's track: the map shows the run the move
// holds, not a new track counting from STOP.
TEST_F(ExLogLiveTest, AfterStopTheMapShowsTheMovesRun) {
    open(cardio);
    header().dstauto = true;
    day().gpsData = std::make_shared<GpsCombo>();
    for (int i = 0; i < 60; ++i) day().gpsData->addTime(now() - 100 + i, 50 + 0.00003 * i, 8, 0);
    move().tmStart = header().ttlTmStart = now() - 100;
    move().tmEnd = header().ttlTmEnd = now() - 40;
    ctx.setGpsComboToGraph(nullptr);
    ctx.clearCalls();
    screen->livePanel().gpsMapAction();
    EXPECT_FALSE(ctx.called("showActiveMapWithTitle"));
    const auto calls = ctx.callsNamed("showWkMapForWk");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.back(), std::to_string(screen->session().moveInd()));
}

// STOP after a leg, the runner moves on during the pause, START resumes the move, STOP: the
// move's distance is its two legs', also as the log reads the move again.
TEST_F(ExLogLiveTest, AResumedMoveLeavesThePauseOutOfItsDistance) {
    open(cardio);
    auto& d = ctx.driver();
    header().dstauto = true;
    header().ttlDstUnits = 1;
    day().gpsData = std::make_shared<GpsCombo>();
    const double metresPerDegree = 111320.0 * std::cos(50 * std::numbers::pi / 180);
    double east = 0;
    // A fix a second, 3 m east each.
    const auto run = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            day().gpsData->addTime(now(), 50, 8 + east / metresPerDegree, 100);
            east += 3;
            ctx.clock().advance(1);
            ctx.loop().runUntilIdle();
        }
    };
    auto& bar = screen->timerBar();
    bar.timeStartStopAction();
    ASSERT_TRUE(d.answerAlert(0)) << d.lastError();
    run(105);
    bar.timeStartStopAction();
    run(60);
    bar.timeStartStopAction();
    ASSERT_TRUE(d.alert());
    ASSERT_TRUE(d.answerAlert(2)) << d.lastError();
    run(30);
    bar.timeStartStopAction();
    // The first leg ends on the fix at STOP; the second runs from the fix at the resume.
    const double legs = 3 * 105 + 3 * 29;
    screen->gpsValueChanged();
    EXPECT_NEAR(header().ttlDst * 1000, legs, legs * 0.03);
    // The pause is stored with the move, so that the log counts so when it reads it again.
    const double today = fnd::Calendar::current().startOfDay(now());
    const auto stored = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(stored && stored->moves && !stored->moves->empty());
    const auto pauses = MovePauses::of(*stored->moves->front());
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_NEAR(pauses[0].to - pauses[0].from, 60, 1);
}

TEST_F(ExLogLiveTest, AWeightsLogMapsInItsWeightUnit) {
    open(weights);
    ExLogLive live(ctx.context(), screen->session());
    for (int unit : {0, 1}) {
        move().wgtunit = unit;
        EXPECT_EQ(live.mapUnits(), unit);
    }
}

TEST_F(ExLogLiveTest, ConnectingGpsShowsTheBanner) {
    ctx.gps = true;
    ctx.prefs.gpsOn = true;
    open(cardio);
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    screen->livePanel().gpsConnectAction();
    EXPECT_TRUE(ctx.called("gpsConnect"));
    EXPECT_TRUE(ctx.gpsActive());
    EXPECT_TRUE(ctx.driver().find<ui::View>("vHrGps"));
    ctx.loop().advance(2);
    EXPECT_TRUE(ctx.called("hideActIndMsg"));
}

// GPS allowed already: the banner's own Connect shows the recording at once, not the idle
// state beside the first speed.
TEST_F(ExLogLiveTest, TheBannersGpsConnectShowsTheRecording) {
    ctx.gps = true;
    ctx.prefs.gpsOn = true;
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    open(cardio);
    auto* banner = ctx.driver().find<ui::View>("vHrGps");
    ASSERT_TRUE(banner);
    auto* connect = dynamic_cast<ui::Button*>(banner->viewWithTag(HrGpsHeader::GpsConnect));
    ASSERT_TRUE(connect && !connect->isHidden());
    ASSERT_TRUE(ctx.driver().tap(*connect)) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.gpsActive());
    EXPECT_TRUE(banner->viewWithTag(HrGpsHeader::GpsState)->isHidden());
    EXPECT_TRUE(connect->isHidden());
    EXPECT_FALSE(banner->viewWithTag(HrGpsHeader::GpsDisconnect)->isHidden());
}

// The log of a run with a strap and GPS recording, as a person sees it on each device: the
// banner's rate and speed, the header's automatic heart rate and distance.
class ExLogLiveLooksTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExLogLiveLooksTest, TheBannerAndTheAutomaticHeaderFitTheScreen) {
    const std::string device = GetParam();
    ui::Device::setProfile(device == "tablet" ? ui::DeviceProfile::tablet768x1024()
                                              : ui::DeviceProfile::phone375x667());
    {
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
        // The widths the display draws with.
        gfx::CairoTextMeasurer measurer;
        gfx::setTextMeasurer(&measurer);
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        const auto cardio = ExLogTestExercises(ctx.model(), 16 | 32 | 256).cardio;
        ASSERT_TRUE(cardio);
        ctx.prefs.hrMonitorOn = true;
        ctx.gps = true;
        ctx.prefs.gpsOn = true;
        ctx.probeBluetooth();
        ctx.hrMonitor();
        ctx.settleHr();
        ctx.exlibState.exercise = cardio;
        const double now = ctx.clock().now();
        auto screen = std::make_shared<ExLogMoveController>(
            ctx.context(), fnd::Calendar::current().startOfDay(now), 0, false,
            ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        auto& s = screen->session();
        s.elDay()->devuid = ctx.prefs.deviceUid;
        s.elDay()->tmStart = now - 600;
        s.elDay()->tmEnd = now + 600;
        s.cardio.ttlTmStart = now - 300;
        s.cardio.ttlTmEnd = now + 300;
        ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
        screen->livePanel().gpsConnectAction();
        s.elDay()->gpsData = std::make_shared<GpsCombo>();
        ctx.setGpsComboToGraph(s.elDay()->gpsData);
        std::vector<loc::Location> fixes;
        for (int i = 0; i < 30; ++i)
            fixes.push_back({now + i, 50 + 0.00003 * i, 8, 100, 5, 10, 3.3});
        for (const auto& fix : fixes) {
            ctx.locationService.deliver({fix});
            ctx.clock().advance(1);
            ctx.loop().runUntilIdle();
            screen->gpsValueChanged();
        }
        for (int i = 0; i < 20; ++i) ctx.hrAddValues({{ctx.clock().now() - 20 + i, 120 + i}});
        screen->hrValueChanged();
        ctx.loop().advance(0.1);
        EXPECT_TRUE(s.cardio.hrauto);
        EXPECT_TRUE(s.cardio.dstauto);
        EXPECT_GT(s.cardio.ttlDst, 0);
        ASSERT_TRUE(ctx.driver().find<ui::View>("vHrGps"));
        auto findings = [&] {
            std::string out;
            for (const auto& f : ui::testing::LayoutCheck().run(ctx.window()))
                out += ui::testing::describe(f) + "\n";
            return out;
        };
        // A rate of three digits is read whole.
        ctx.hrAddValues({{ctx.clock().now(), 188}});
        screen->hrValueChanged();
        ctx.loop().advance(0.1);
        EXPECT_EQ(findings(), "");
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(
            ui::writeSnapshotPng(ctx.window(), (out / ("ExLogLive-" + device + ".png")).string()));

        // The zone picker's bar over the log: its titles are not drawn over the log's.
        auto* banner = ctx.driver().find<ui::View>("vHrGps");
        auto* graph = dynamic_cast<ui::Button*>(banner->viewWithTag(HrGpsHeader::HrGraphButton));
        ASSERT_TRUE(graph);
        ASSERT_TRUE(ctx.driver().tap(*graph)) << ctx.driver().lastError();
        ctx.loop().advance(1);
        auto& type = ctx.pickers().sgmPickerType();
        ASSERT_FALSE(type.isHidden());
        EXPECT_EQ(findings(), "");
        // Nothing of the log shows through the type control: drawn with the log and without,
        // its segments are the same.
        const gfx::Rect inside = type.frame().insetBy(3, 3);
        const auto withLog = ui::snapshot(ctx.window());
        screen->view().setHidden(true);
        const auto withoutLog = ui::snapshot(ctx.window());
        screen->view().setHidden(false);
        int differ = 0;
        for (int y = static_cast<int>(inside.y); y < inside.maxY(); ++y)
            for (int x = static_cast<int>(inside.x); x < inside.maxX(); ++x)
                differ += withLog->pixel(x, y) != withoutLog->pixel(x, y);
        EXPECT_EQ(differ, 0);
        EXPECT_TRUE(ui::writeSnapshotPng(ctx.window(),
                                         (out / ("ExLogLive-" + device + "-zones.png")).string()));
        screen.reset();
    }
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

INSTANTIATE_TEST_SUITE_P(Devices, ExLogLiveLooksTest, ::testing::Values("phone", "tablet"));

}  // namespace
