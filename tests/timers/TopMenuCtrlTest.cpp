/*
 * Drives the timer bar as a user would, with simulated taps, picker rows and clock steps, and
 * checks what follows in the timer slots, the pending notifications, the bar's controls and the
 * calls the test context records. A test first sets slots, preferences and radio devices, then
 * calls open(), which builds the bar once and shows it. Closing runs a callback that appends the
 * menu result to `results` and takes the view away but keeps the bar, so a later open() shows the
 * same object. Time moves when a test advances the simulated loop, so expected fire times can be
 * compared exactly.
 */
#include "Classes/timers/TopMenuCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/sensors/HrSmallGraphView.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/location/AuthorizationStatus.h"
#include "Platform/location/Location.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class TopMenuCtrlTest : public testing::Test {
  protected:
    TopMenuCtrlTest() {
        // The notification center is shared by the whole process, so requests left by an earlier
        // test would otherwise turn up in fireDates().
        ui::UserNotificationCenter::current().reset();
        for (int i = 0; i < 5; ++i) {
            auto& t = ctx.prefs.timerInfo[static_cast<size_t>(i)];
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 60;
            t->volume = 0.5;
        }
        slot(4).seconds = 99999999;
        // Heart rate is switched on before a bar exists; a test that wants it off has to drop its
        // bar and build another one.
        ctx.prefs.hrMonitorOn = true;
        ctx.probeBluetooth();
        ctx.show(std::make_shared<ui::ViewController>(""));
    }
    // The context holds a plain pointer to the bar, so it is cleared before the bar goes.
    // Resetting the bar here, ahead of the members' own destruction, also means it goes while
    // `results`, which its callback writes to, still exists.
    ~TopMenuCtrlTest() override {
        ctx.topMenu = nullptr;
        bar.reset();
    }

    // Refers to the same record the preferences hold, so a change made here is seen by code
    // reading the preferences, and a change made by the bar is seen by the test.
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }
    // Makes the bar and shows it across the window, as the application does.
    void open() {
        // Built on the first call and reused afterwards. The callback leaves `bar` and ctx.topMenu
        // set, so a test can still look at the bar after it has closed.
        if (!bar)
            bar = std::make_unique<TopMenuCtrl>(ctx.context(), "TopMenu", [this] {
                results.push_back(bar->menuResult());
                bar->view().removeFromSuperview();
                ctx.topMenuVisible = false;
            });
        ctx.topMenu = bar.get();
        ctx.topMenuVisible = true;
        const double w = ctx.window().bounds().width;
        const double h = bar->view().frame().height;
        // The bar takes the window's width but keeps its own height. Frames are set before
        // viewDidLayout(), so the layout step finds the final size, and the loop then runs
        // whatever appearing has queued.
        bar->view().setFrame({0, 20, w, h});
        ctx.window().addSubview(bar->viewPtr());
        bar->scrl().setFrame({0, 0, w, h});
        bar->viewDidLayout();
        bar->viewWillAppear();
        ctx.loop().runUntilIdle();
    }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_NE(v, nullptr) << name;
        return *v;
    }
    void tap(const std::string& name) {
        EXPECT_TRUE(ctx.driver().tap(find<ui::Button>(name))) << name << ctx.driver().lastError();
    }
    // Reaches the controls of the heart-rate and GPS strip, which the tests address by tag instead
    // of by name.
    void tapTag(int tag) {
        auto* b = dynamic_cast<ui::Button*>(bar->hrGpsHeader()->viewWithTag(tag));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(ctx.driver().tap(*b)) << tag << ctx.driver().lastError();
    }
    // Gives the pending notifications as seconds from the current clock time. Sorting makes the
    // result independent of the order in which the center lists them, so a test can compare it
    // with a plain list such as {60, 120}.
    std::vector<double> fireDates() {
        std::vector<double> out;
        for (const auto& r : ui::UserNotificationCenter::current().pendingRequests())
            out.push_back(ui::UserNotificationCenter::fireDate(r) - ctx.clock().now());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Gives an empty string when no information is shown; a test that must know the panel is gone
    // compares bottomInfo() with null instead.
    std::string info() const {
        return bar->bottomInfo() ? bar->bottomInfo()->attributedText().plainText() : "";
    }
    // A heart-rate strap in the radio's range.
    void strap(const std::string& id, const std::string& name) {
        bt::SimulatedDevice d;
        d.identifier = id;
        d.name = name;
        // 180D is the standard Bluetooth heart rate service and 2A37 its measurement
        // characteristic.
        d.services = {{"180D", {"2A37"}}};
        ctx.radio().addDevice(d);
    }
    // A rate just taken in, so that heart rate counts as active.
    void rateNow() {
        ctx.hrAddValues({HrValue(ctx.loop().now(), 120)});
        ctx.settleHr();
    }
    void advance(double seconds) {
        ctx.loop().advance(seconds);
        ctx.settleHr();
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    std::unique_ptr<TopMenuCtrl> bar;
    std::vector<int> results;
};

TEST_F(TopMenuCtrlTest, OneUserFileHidesTheFileButtonTwoShowTheTabName) {
    ctx.currentFileTab = "1 Me";
    // Keeps a user record the context may already have and creates one only if the slot is empty.
    if (!ctx.userInfos[0]) ctx.userInfos[0] = std::make_shared<KVUserInfo>(0);
    ctx.userInfos[0]->enabled = true;
    open();
    EXPECT_TRUE(find<ui::Button>("btnFile").isHidden());
    EXPECT_EQ(find<ui::Button>("btnHelp").title(ui::StateNormal), "Help");

    auto second = std::make_shared<KVUserInfo>(1);
    second->enabled = true;
    ctx.userInfos[1] = second;
    // This close is the first entry in `results`, which is why the list at the end of the test
    // starts with Nothing.
    bar->closeWithResult(KVTopMenu::Nothing);
    open();
    EXPECT_FALSE(find<ui::Button>("btnFile").isHidden());
    EXPECT_EQ(find<ui::Button>("btnFile").title(ui::StateNormal), "1 Me");
    EXPECT_EQ(find<ui::Button>("btnHelp").title(ui::StateNormal), "?");
    ASSERT_TRUE(ctx.called("currentFileTabNameWithMaxChars"));
    EXPECT_EQ(ctx.callsNamed("currentFileTabNameWithMaxChars").back().args[0], "15");
    tap("btnFile");
    // The file button has closed the bar, so it must be shown again before the next button can be
    // tapped.
    open();
    tap("btnTmMore");
    EXPECT_EQ(results,
              (std::vector<int>{KVTopMenu::Nothing, KVTopMenu::FileMenu, KVTopMenu::Timers}));
}

TEST_F(TopMenuCtrlTest, WithoutHeartRateAndGpsTheBarEndsAtTheDivider) {
    open();
    const double full = bar->view().frame().height;
    EXPECT_FALSE(bar->hrGpsHeader()->isHidden());
    bar->closeWithResult(KVTopMenu::Nothing);
    // open() would reuse the bar built while heart rate was on, so that bar is dropped, context
    // pointer first, before the preference changes.
    ctx.topMenu = nullptr;
    bar.reset();
    ctx.prefs.hrMonitorOn = false;
    open();
    EXPECT_EQ(bar->view().frame().height, full - 56);
    EXPECT_TRUE(bar->hrGpsHeader()->isHidden());
    EXPECT_FALSE(bar->hasHrPanel() || bar->hasGpsPanel());
    // A stopwatch at rest reads as one, not as a length.
    slot(1).seconds = WsTimerInfo::kCountUp;
    EXPECT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmTm"), 1))
        << ctx.driver().lastError();
    EXPECT_EQ(find<ui::TextField>("edtTm").text(), fnd::localized("Stopwatch"));
}

TEST_F(TopMenuCtrlTest, MinusShortensTheLapOrStopsTheTimer) {
    // Minus takes 15 s off the lap. From 20 s that leaves 5: after 6 s the lap is already over, so
    // the timer stops; after 2 s it goes on and fires in 3 s. From 60 s after 10 s it leaves 45,
    // firing in 35 s.
    const struct {
        int seconds;
        double in;
        int after;  // 0: stopped
    } cases[] = {{20, 6, 0}, {20, 2, 5}, {60, 10, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds * 100 + c.in);
        slot(0).seconds = c.seconds;
        open();
        tap("btnTmStart");
        ASSERT_NE(slot(0).tmStart, 0);
        EXPECT_FALSE(slot(0).notifText.empty());
        ctx.loop().advance(c.in);
        tap("btnTmMinus");
        if (c.after == 0) {
            EXPECT_EQ(slot(0).tmStart, 0);
            EXPECT_TRUE(fireDates().empty());
            EXPECT_FALSE(find<ui::Button>("btnTmStart").isHidden());
        } else {
            EXPECT_EQ(slot(0).seconds, c.after);
            EXPECT_EQ(fireDates(), (std::vector<double>{c.after - c.in}));
            // All cases share slot 0, so the timer is stopped here to let the next case begin with
            // the start button again.
            tap("btnTmStop");
        }
        bar->closeWithResult(KVTopMenu::Nothing);
    }
}

TEST_F(TopMenuCtrlTest, RunningLapTimerShowsItsTextsAndSkipsLapsUntilTheLast) {
    slot(0).repeat = 3;
    open();
    tap("btnTmStart");
    ctx.loop().advance(20);
    bar->refresh();
    EXPECT_FALSE(find<ui::Button>("btnTmFF").isHidden());
    // Minus is not offered for a timer with several laps; skipping takes its place.
    EXPECT_TRUE(find<ui::Button>("btnTmMinus").isHidden());
    // rfind with position 0 matches only at the very start, so this asks whether the title begins
    // with the clock sign.
    EXPECT_EQ(find<ui::SegmentedControl>("sgmTm").title(0)->rfind("◷", 0), 0u);
    EXPECT_NE(find<ui::Label>("lblTmTime").attributedText().plainText().find("× 3"),
              std::string::npos);

    // Skipping re-queues the notifications: the lap ends after the skip, not the old ones.
    tap("btnTmFF");
    EXPECT_EQ(slot(0).lap, 2);
    // The skip comes 20 s into lap 1. Lap 2 starts at that moment and ends 60 s later, lap 3 after
    // 120 s; the old schedule would have given 40, 100 and 160.
    EXPECT_EQ(fireDates(), (std::vector<double>{60, 120}));
    EXPECT_EQ(find<ui::Label>("lblLap").text(), "2");
    tap("btnTmFF");
    EXPECT_EQ(slot(0).lap, 3);
    // Lap 3 is the last, so skipping it stops the timer and leaves nothing pending.
    tap("btnTmFF");
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_TRUE(fireDates().empty());
}

TEST_F(TopMenuCtrlTest, PausePlusAndVolumeKeepNotificationsAndPreferencesInStep) {
    open();
    tap("btnTmStart");
    ctx.loop().advance(10);
    // Forgets the calls made by starting, so that the save and the watch update checked below must
    // come from the pause.
    ctx.clearCalls();
    tap("btnTmPause");
    EXPECT_TRUE(slot(0).isPaused());
    EXPECT_TRUE(fireDates().empty());
    EXPECT_TRUE(ctx.called("prefsSave"));
    EXPECT_TRUE(ctx.called("awSendAppContextWithExtras"));
    ctx.loop().advance(30);
    tap("btnTmPause");
    EXPECT_FALSE(slot(0).isPaused());
    // 10 s of the 60 had run before the pause. The 30 s spent paused do not count, so 50 s remain.
    EXPECT_EQ(fireDates(), (std::vector<double>{50}));
    tap("btnTmPlus");
    EXPECT_EQ(slot(0).seconds, 75);
    // Plus adds 15 s to the lap: 75 less the 10 already run leaves 65.
    EXPECT_EQ(fireDates(), (std::vector<double>{65}));

    ctx.clearCalls();
    EXPECT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmTmVolume"), 3));
    // Segment 3 stores 3.99 / 3.99, which is the full volume of 1, and it reads back as level 3.
    EXPECT_DOUBLE_EQ(slot(0).volume, 3.99 / 3.99);
    EXPECT_EQ(slot(0).soundLevel(), 3);
    EXPECT_EQ(ctx.callsNamed("tmInvalidateSoundSavePrefs").size(), 1u);
    EXPECT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmTmVolume"), 0));
    EXPECT_EQ(slot(0).soundLevel(), 0);
}

TEST_F(TopMenuCtrlTest, LengthPickerChangesTheRecordAtOnceCancelPutsItBack) {
    open();
    auto& field = find<ui::TextField>("edtTm");
    EXPECT_TRUE(ctx.driver().tap(field));
    auto& pcr = ctx.pickers().pcr();
    ASSERT_EQ(pcr.numberOfComponents(), 3);
    EXPECT_EQ(pcr.numberOfRows(2), 1440);  // 60 s laps over a day
    // Row 10 of the first column means 10 minutes. The change reaches the slot before OK is tapped
    // and shortens the lap column, as a day holds 86400 / 600 = 144 such laps.
    EXPECT_TRUE(ctx.driver().pickRow(pcr, 10, 0));
    EXPECT_EQ(slot(0).seconds, 600);
    EXPECT_EQ(pcr.numberOfRows(2), 144);
    // Row 2 of the lap column means three laps; a single run is kept as repeat 0, not 1.
    EXPECT_TRUE(ctx.driver().pickRow(pcr, 2, 2));
    EXPECT_EQ(slot(0).repeat, 3);
    EXPECT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerCancel()));
    EXPECT_EQ(slot(0).seconds, 60);
    EXPECT_EQ(slot(0).repeat, 0);
    EXPECT_EQ(bar->pickedField(), nullptr);

    EXPECT_TRUE(ctx.driver().tap(field));
    // Zero minutes with zero seconds is no usable length, so the seconds column springs back to
    // row 1. With laps of 1 s the lap column then has 86400 rows.
    EXPECT_TRUE(ctx.driver().pickRow(pcr, 0, 0));
    EXPECT_TRUE(ctx.driver().pickRow(pcr, 0, 1));
    EXPECT_EQ(pcr.selectedRow(1), 1);  // back to the shortest length, 1 s
    EXPECT_EQ(pcr.numberOfRows(2), 86400);
    EXPECT_TRUE(ctx.driver().pickRow(pcr, 30, 1));
    EXPECT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK()));
    EXPECT_EQ(slot(0).seconds, 30);
    EXPECT_EQ(field.text(), "0 m. 30 s.");
}

// Fixes resting rate at 70 and maximum at 190, which gives the zone limits used below: zone 3 runs
// from 70 + 0.7 × 120 = 154 to 70 + 0.8 × 120 = 166.
class TopMenuZoneTest : public TopMenuCtrlTest {
  protected:
    TopMenuZoneTest() {
        ctx.model().dbProp("hrresttype", "0");
        ctx.model().dbProp("hrrest", "70");
        ctx.model().dbProp("hrmaxtype", "0");
        ctx.model().dbProp("hrmax", "190");
        rateNow();
    }
    void type(int segment) {
        EXPECT_TRUE(ctx.driver().tapSegment(ctx.pickers().sgmPickerType(), segment));
    }
};

TEST_F(TopMenuZoneTest, TypeControlAndRowsFollowTheZoneRule) {
    // Zone 0 stands for limits set by hand and -1 for no zone. Changing to segment 0 looks for a
    // zone that fits the limits: 145 to 160 gives zone 2, 120 to 130 gives none. Segment 2 drops
    // the zone, after which the control returns to segment 0.
    const struct {
        int zone, from, to, segment;
        int zoneAfter;
    } cases[] = {{0, 145, 160, 0, 2}, {0, 120, 130, 0, -1}, {3, 154, 166, 2, -1}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        slot(4).hrZone = c.zone;
        slot(4).hrFrom = c.from;
        slot(4).hrTo = c.to;
        tapTag(107);
        type(c.segment);
        EXPECT_EQ(slot(4).hrZone, c.zoneAfter);
        EXPECT_EQ(ctx.pickers().pcr().numberOfComponents(), 1);
        EXPECT_EQ(ctx.pickers().sgmPickerType().selectedSegmentIndex(), 0);
        EXPECT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK()));
    }
    // No zone: the graph's zone is empty.
    auto* graph = dynamic_cast<HrSmallGraphView*>(bar->hrGpsHeader()->viewWithTag(106));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->hrFrom, 0);
    EXPECT_EQ(graph->hrTo, 0);

    tapTag(107);
    EXPECT_NE(info().find("\n"), std::string::npos);
    auto& pcr = ctx.pickers().pcr();
    EXPECT_TRUE(ctx.driver().pickRow(pcr, 3, 0));
    EXPECT_EQ(slot(4).hrZone, 3);
    EXPECT_EQ(slot(4).hrFrom, 154);
    EXPECT_EQ(slot(4).hrTo, 166);
    type(1);
    EXPECT_EQ(slot(4).hrZone, 0);
    ASSERT_EQ(pcr.numberOfComponents(), 3);
    EXPECT_EQ(pcr.numberOfRows(0), 200);
    EXPECT_EQ(pcr.numberOfRows(2), 200);
    // The start of 154 is kept when leaving zone 3 and sits at row 104, so a row stands for its
    // number plus 50.
    EXPECT_EQ(pcr.selectedRow(0), 104);

    // The volume button steps silent, 1, 2, 3, silent, telling what it is each time.
    slot(4).volume = 0.99 / 3.99;
    for (int level : {1, 2, 3, 0}) {
        ctx.clearCalls();
        EXPECT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerNow()));
        EXPECT_EQ(slot(4).soundLevel(), level);
        EXPECT_EQ(info(), fnd::localized("hrBeepInfo"));
        EXPECT_TRUE(ctx.called("prefsSave"));
    }
}

TEST_F(TopMenuCtrlTest, ConnectAsksTheWatchSaysNoneOrOpensThePicker) {
    ctx.prefs.gpsOn = true;
    ctx.gps = true;
    ASSERT_TRUE(ctx.hrMonitor());
    ctx.settleHr();
    // A paired watch is sent a start message, no device in range gives a text in the bar, and two
    // straps close the bar so that the picker can open.
    const struct {
        bool watch;
        int straps;
    } cases[] = {{true, 0}, {false, 0}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.straps * 10 + c.watch);
        ctx.setWatchPaired(c.watch);
        for (int i = 0; i < c.straps; ++i)
            strap("5A1B-7" + std::to_string(i), "Strap " + std::to_string(i));
        results.clear();
        open();
        ctx.clearCalls();
        tapTag(105);
        ctx.settleHr();
        // The two steps bracket the end of the wait: the busy sign is still up after 3.4 s and
        // gone after 3.6 s.
        advance(3.4);
        EXPECT_FALSE(ctx.called("hideActIndMsg"));
        advance(0.2);
        EXPECT_TRUE(ctx.called("hideActIndMsg"));
        if (c.watch) {
            EXPECT_EQ(ctx.callsNamed("awSendMsg").at(0).args[0], R"({"msg":"hrstart"})");
        } else if (c.straps == 0) {
            EXPECT_EQ(info(), fnd::localized("hrNoMonitors"));
        } else {
            EXPECT_EQ(ctx.hrMonitor()->peripherals().size(), 2u);
            EXPECT_EQ(results, (std::vector<int>{KVTopMenu::HrMonitor}));
        }
        // With two straps the bar has closed itself; closing it again would add a second result.
        if (!results.empty()) continue;
        bar->closeWithResult(KVTopMenu::Nothing);
    }
}

TEST_F(TopMenuCtrlTest, InformationHelpGpsAndMapButtons) {
    ctx.prefs.gpsOn = true;
    ctx.gps = true;
    open();
    tapTag(109);
    EXPECT_EQ(ctx.callsNamed("showHelpTopic").at(0).args[0], "82");
    EXPECT_EQ(results, (std::vector<int>{KVTopMenu::Nothing}));

    // The strap the monitor knows connects as soon as a scan sees it.
    strap("5A1B-77", "Polar H10");
    KVHRMonitor* monitor = ctx.hrMonitor();
    ASSERT_TRUE(monitor);
    ctx.settleHr();
    // Must be set before the scan, since it is what makes the monitor connect by itself instead of
    // leaving the choice to the user.
    monitor->setKnownDevices({"5A1B-77"});
    ASSERT_TRUE(monitor->scan());
    advance(1);
    ASSERT_EQ(monitor->state(), KVHRMonitor::Connected);
    rateNow();
    open();
    // While heart rate is active the strip hides its help button; its action shows the monitor.
    auto* help = dynamic_cast<ui::Button*>(bar->hrGpsHeader()->viewWithTag(109));
    ASSERT_NE(help, nullptr);
    help->sendActions(ui::TouchUpInside);
    EXPECT_EQ(info(), "Polar H10\n5A1B-77");
    // A second press of the same button takes the information away again.
    help->sendActions(ui::TouchUpInside);
    EXPECT_EQ(bar->bottomInfo(), nullptr);
    tapTag(108);
    advance(0.1);
    EXPECT_NE(monitor->state(), KVHRMonitor::Connected);
    EXPECT_TRUE(ctx.hrUserDisconnect());
    // A connect within a minute of that does not take the known monitor again by itself.
    advance(30);
    tapTag(105);
    EXPECT_TRUE(monitor->knownDevices().empty());
    // The scan finds the strap again and the bar closes for the monitor picker.
    advance(4);
    EXPECT_EQ(results.back(), KVTopMenu::HrMonitor);
    open();

    ctx.clearCalls();
    // Permission is given before the tap, so the button can go straight on to connecting.
    ctx.locationService.setStatus(loc::AuthorizationStatus::AuthorizedAlways);
    tapTag(205);
    EXPECT_TRUE(ctx.called("gpsConnect"));
    EXPECT_TRUE(ctx.called("showActIndWithOptions"));
    ctx.loop().advance(3.0);
    EXPECT_TRUE(ctx.called("hideActIndMsg"));
    // A fresh fix (after the first seconds' unsettled ones) shows the signal, which opens the map.
    ctx.loop().advance(2.0);
    ctx.locationService.deliver({{.timestamp = ctx.loop().now(),
                                  .latitude = 52.5,
                                  .longitude = 13.4,
                                  .horizontalAccuracy = 5,
                                  .verticalAccuracy = 5,
                                  .speed = 2}});
    ctx.loop().runUntilIdle();
    // The application tells the bar as a sensor screen; the test context only records that.
    bar->gpsStateChanged();
    tapTag(206);
    EXPECT_TRUE(ctx.called("showActiveMapWithTitle"));
    EXPECT_EQ(results.back(), KVTopMenu::Nothing);
}

}  // namespace
