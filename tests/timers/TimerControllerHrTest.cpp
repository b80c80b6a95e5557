// The single-timer screen's heart-rate and GPS strip on the simulated radio: connecting, the
// monitor picker over the screen, the zone picker and the zone beep's volume.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/HrGpsPanel.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/sensors/HrSmallGraphView.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/timers/TimerController.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/WindowPicture.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/display/WholePictureCheck.h"
#include "tests/support/screens/TestScreenContext.h"
#include "tests/timers/TimerScreenLook.h"

namespace {

// Shared set-up: a timer screen over a plain root controller, with the heart-rate monitor switched
// on and a simulated radio that has no devices until a test adds them.
class TimerControllerHrTest : public testing::Test {
  protected:
    // The comma expression sets the device profile before ctx is constructed, so the context is
    // built for the right screen. The inner parentheses keep it a single argument.
    explicit TimerControllerHrTest(
        const ui::DeviceProfile& device = ui::DeviceProfile::phone375x667())
        : ctx((ui::Device::setProfile(device), KV_BUNDLE_DIR)) {
        for (auto& t : ctx.prefs.timerInfo) {
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 60;
        }
        ctx.prefs.hrMonitorOn = true;
        // A resting rate of 72 and a maximum of 190, which the panel has to report back. They are
        // stored before the monitor is first asked for.
        ctx.model().dbProp("hrresttype", "0");
        ctx.model().dbProp("hrrest", "72");
        ctx.model().dbProp("hrmaxtype", "0");
        ctx.model().dbProp("hrmax", "190");
        ctx.probeBluetooth();
        ctx.hrMonitor();
        ctx.settleHr();
        ctx.show(root);
    }
    // The screen is released and the loop run once more while ctx still exists, so work left over
    // from closing finds its context. The device profile is shared by the whole process and is put
    // back for the tests that follow.
    ~TimerControllerHrTest() override {
        screen.reset();
        ctx.loop().advance(1);
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }
    // Runs slot 1 and shows its screen with no delegate. The short advance lets the first updates
    // arrive before a test looks. The reference is good only until `screen` is reset.
    TimerController& present() {
        ctx.startTimer(1, 0);
        screen = ctx.presentTimer(*root, 1, true, true, 0, nullptr);
        ctx.window().layoutIfNeeded();
        advance(0.01);
        return *screen;
    }
    // Adds a device offering the standard Bluetooth heart-rate service with its measurement
    // characteristic.
    void strap(const std::string& id) {
        bt::SimulatedDevice d;
        d.identifier = id;
        d.name = "Strap " + id;
        d.services = {{"180D", {"2A37"}}};
        ctx.radio().addDevice(d);
    }
    // Heart-rate work is settled after the loop has run, so whatever the loop set going is
    // finished when a check follows. Tests here use this instead of advancing the loop directly.
    void advance(double seconds) {
        ctx.loop().advance(seconds);
        ctx.settleHr();
    }
    // Null when there is no screen, panel or view, or when the tagged view isn't a button, so
    // callers assert the result before tapping.
    ui::Button* button(int tag) {
        auto* panel = screen ? screen->hrGpsPanel() : nullptr;
        return panel && panel->view() ? dynamic_cast<ui::Button*>(panel->view()->viewWithTag(tag))
                                      : nullptr;
    }
    // The zone's range, its number and the beep's volume are kept in slot 4, apart from slot 1,
    // which runs the timer.
    KVTimerInfo& zoneSlot() { return *ctx.prefs.timerInfo[4]; }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>("");
    std::shared_ptr<TimerController> screen;
};

TEST_F(TimerControllerHrTest, TheStripSitsAboveTheContentAndConnectOpensThePickerOverTheScreen) {
    // The first pass searches with nothing in range, the second with two straps. The order
    // matters, because straps added to the radio stay for later passes.
    for (int straps : {0, 2}) {
        SCOPED_TRACE(straps);
        for (int i = 0; i < straps; ++i) strap("7C1" + std::to_string(i));
        auto& s = present();
        ASSERT_NE(s.hrGpsPanel(), nullptr);
        const auto strip = s.hrGpsPanel()->view()->frame();
        const auto* content = ctx.driver().find<ui::ScrollView>("scrl");
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(strip.height, 50);
        EXPECT_EQ(content->frame().y, strip.y + 50);

        // Forgets earlier calls, so that hideActIndMsg can only come from this tap.
        ctx.clearCalls();
        ui::Button* connect = button(HrGpsHeader::HrConnect);
        ASSERT_NE(connect, nullptr);
        ASSERT_TRUE(ctx.driver().tap(*connect)) << ctx.driver().lastError();
        // The search is still on at 3.4 s and over by 3.6 s, which brackets its length without
        // fixing it to a single tick.
        advance(3.4);
        EXPECT_FALSE(ctx.called("hideActIndMsg"));
        advance(0.2);
        EXPECT_TRUE(ctx.called("hideActIndMsg"));
        auto* picker = dynamic_cast<HrSelectController*>(s.presentedViewController());
        // A picker appears only when something was found. An empty search ends with neither picker
        // nor message.
        EXPECT_EQ(picker != nullptr, straps > 0);
        EXPECT_FALSE(ctx.called("showMessage"));
        if (picker) {
            // Close: nothing connects and the picker goes.
            picker->closeWithResult(1);
            advance(1);
            EXPECT_EQ(s.presentedViewController(), nullptr);
            EXPECT_NE(ctx.hrMonitor()->state(), KVHRMonitor::Connected);
        }
        // The next pass presents again on the same root, so this screen has to be gone first. The
        // loop then finishes the closing.
        ctx.navController()->dismissViewController(false);
        screen.reset();
        advance(1);
    }
}

TEST_F(TimerControllerHrTest, TheZoneSegmentFindsTheNearestZoneAndTheVolumeSteps) {
    // The ranges tried are 130 to 140, 145 to 155 and 100 to 110. The last has no zone near enough
    // and gives -1.
    const struct { int from, zoneAfter; } cases[] = {{130, 1}, {145, 2}, {100, -1}};
    auto& s = present();
    ASSERT_NE(s.hrGpsPanel(), nullptr);
    EXPECT_EQ(s.hrGpsPanel()->hrRest(), 72);
    EXPECT_EQ(s.hrGpsPanel()->hrMax(), 190);
    auto& type = ctx.pickers().sgmPickerType();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // 0 differs from every expected result, so the check can't pass on a value that was left
        // unchanged.
        zoneSlot().hrZone = 0;
        zoneSlot().hrFrom = c.from;
        zoneSlot().hrTo = c.from + 10;
        s.hrGpsPanel()->hrGraphAction();
        // A free range opens on segment 1 with three wheels. Segment 0 picks a zone from a single
        // wheel.
        EXPECT_EQ(type.selectedSegmentIndex(), 1);
        EXPECT_EQ(ctx.pickers().pcr().numberOfComponents(), 3);
        EXPECT_TRUE(ctx.driver().tapSegment(type, 0));
        EXPECT_EQ(zoneSlot().hrZone, c.zoneAfter);
        EXPECT_EQ(ctx.pickers().pcr().numberOfComponents(), 1);
        // OK ends this picker, so the next case opens it afresh with its own range.
        EXPECT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK()));
    }
    // A zone picked is on the graph by the zone rule; "×" takes it off.
    s.hrGpsPanel()->hrGraphAction();
    // Row 3 of the only wheel gives zone 3, and the graph must take over the slot's new limits.
    EXPECT_TRUE(ctx.driver().pickRow(ctx.pickers().pcr(), 3, 0));
    EXPECT_EQ(zoneSlot().hrZone, 3);
    ASSERT_NE(s.hrGpsPanel()->graph(), nullptr);
    EXPECT_EQ(s.hrGpsPanel()->graph()->hrFrom, zoneSlot().hrFrom);
    EXPECT_EQ(s.hrGpsPanel()->graph()->hrTo, zoneSlot().hrTo);
    EXPECT_TRUE(ctx.driver().tapSegment(type, 2));
    EXPECT_EQ(zoneSlot().hrZone, -1);
    // The third segment works like a button: after taking the zone off, the selection returns to
    // segment 0.
    EXPECT_EQ(type.selectedSegmentIndex(), 0);
    EXPECT_EQ(s.hrGpsPanel()->graph()->hrFrom, 0);

    // About 0.248, which must count as level 0 for the taps to give 1, 2, 3 and then wrap to 0.
    zoneSlot().volume = 0.99 / 3.99;
    for (int level : {1, 2, 3, 0}) {
        // Cleared for each tap, so that every single step is shown to save the preferences.
        ctx.clearCalls();
        EXPECT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerNow()));
        EXPECT_EQ(zoneSlot().soundLevel(), level);
        EXPECT_TRUE(ctx.called("prefsSave"));
    }
}

// The monitor's queue adds samples while the display draws: the graph shows those it took at
// its last refresh, so the picture and the window drawn whole a moment later agree.
TEST_F(TimerControllerHrTest, TheGraphDrawsTheSamplesOfItsLastRefresh) {
    const double now = ctx.loop().now();
    std::vector<HrValue> samples;
    // Eleven samples at 110, five seconds apart, ending 150 s ago, then one at the present moment.
    for (int back = 200; back >= 150; back -= 5) samples.emplace_back(now - back, 110);
    samples.emplace_back(now, 121);
    ctx.hrAddValues(samples);
    auto& s = present();
    // This is the refresh that fixes which samples the graph draws.
    s.hrStateChanged();
    ASSERT_NE(s.hrGpsPanel()->graph(), nullptr);
    ui::WindowPicture picture;
    picture.setScale(1);
    picture.draw(ctx.window());
    WholePictureCheck check;
    // The late sample falls five seconds after the older run and jumps from 110 to 170, so a graph
    // that read the recorder while drawing would differ visibly.
    check.changeBeforeComparing(
        [&] { ctx.hrRecorder().hrInsertToValsToGraph(HrValue(now - 145, 170)); });
    // There is no assertion here: the check compares this drawing with the window drawn whole,
    // after the sample was added.
    picture.draw(ctx.window());
}

// The strip with a live rate on each device: laid out across the screen, nothing overlapping.
class TimerStripDevices : public TimerControllerHrTest,
                          public testing::WithParamInterface<ui::DeviceProfile> {
  protected:
    // GetParam is static in gtest, so it can be read here although the parameter base is
    // constructed after TimerControllerHrTest.
    TimerStripDevices() : TimerControllerHrTest(GetParam()) {}
};

TEST_P(TimerStripDevices, TheLiveRateAndGraphFitTheStrip) {
    // Two samples, the newer one at the present moment, so the strip has a live rate as well as
    // something to graph.
    ctx.hrAddValues({HrValue(ctx.loop().now() - 2, 118), HrValue(ctx.loop().now(), 121)});
    auto& s = present();
    s.hrStateChanged();
    ctx.window().layoutIfNeeded();
    ASSERT_NE(s.hrGpsPanel(), nullptr);
    EXPECT_EQ(s.hrGpsPanel()->view()->frame().width, ctx.window().bounds().width);
    auto* graph = s.hrGpsPanel()->graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isHidden());
    expectTimerScreenLooksRight(ctx.window(), "TimerStrip-" + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Devices, TimerStripDevices,
                         testing::Values(ui::DeviceProfile::phone375x667(),
                                         ui::DeviceProfile::tablet768x1024()),
                         [](const auto& info) {
                             // Names go by position in the list above, and every index but 0 is
                             // called "Tablet". gtest needs unique names, so a third device would
                             // need one of its own.
                             return info.index == 0 ? std::string("Phone") : std::string("Tablet");
                         });

}  // namespace
