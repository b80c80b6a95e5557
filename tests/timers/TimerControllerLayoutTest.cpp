// The single-timer screen on each device: the step panels of tall screens, the GPS lines under
// the time while GPS records, and nothing drawn over anything else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/TimerController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"
#include "tests/timers/TimerScreenLook.h"

namespace {

// One run of the layout test. The name serves both as the gtest suffix and in the picture's name,
// so it must be unique and made of letters and digits.
struct TimerLayoutCase {
    std::string name;
    // A function instead of a profile, so the profile is made when the case runs and not while the
    // list is set up.
    ui::DeviceProfile (*device)();
    bool gps;
    // Turned to landscape once shown.
    bool turned = false;
};

class TimerControllerLayoutTest : public testing::TestWithParam<TimerLayoutCase> {
  protected:
    // The profile is set inside the argument for ctx, before the context and its window exist.
    TimerControllerLayoutTest()
        : ctx((ui::Device::setProfile(GetParam().device()), KV_BUNDLE_DIR)) {
        // Texts measured as the program measures them, so that the pictures show what a person
        // sees.
        gfx::setTextMeasurer(&measurer);
        for (auto& t : ctx.prefs.timerInfo) {
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 90;
        }
        ctx.prefs.hrMonitorOn = false;
        // Recording is set up before anything is shown, so the screen finds the GPS state and a
        // track from its first layout.
        if (GetParam().gps) {
            ctx.gps = true;
            ctx.prefs.gpsOn = true;
            ctx.gpsRecordingNow = true;
            auto track = std::make_shared<GpsCombo>();
            // 61 points ten seconds apart: the first lies 600 s back and the last, t0 + 60 * 10,
            // falls on the present moment. The first coordinate climbs from 48.2 to 48.218 while
            // the other stays put.
            const double t0 = ctx.loop().now() - 600;
            for (int i = 0; i <= 60; ++i)
                track->addTime(t0 + i * 10, 48.2 + i * 0.0003, 16.37, 180);
            ctx.setGpsComboToGraph(track);
        }
        ctx.show(root);
    }
    // Releases the screen and lets the loop finish with it before ctx goes, then restores the
    // profile other tests start from.
    ~TimerControllerLayoutTest() override {
        screen.reset();
        ctx.loop().advance(1);
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }
    // Uses EXPECT because gtest's ASSERT needs a function returning void. The name must belong to
    // a view of type T, as the result is dereferenced.
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_NE(v, nullptr) << name;
        return *v;
    }
    // Window coordinates, so that views with different parents can be compared.
    gfx::Rect inWindow(const std::string& name) {
        auto& v = find<ui::View>(name);
        return v.convertRectTo(v.bounds(), nullptr);
    }

    // Declared before ctx and therefore destroyed after it, because the text measurer is set by
    // address.
    gfx::CairoTextMeasurer measurer;
    kvtest::TestScreenContext ctx;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>("");
    std::shared_ptr<TimerController> screen;
};

// The comparisons are strict, so rectangles that only share an edge don't meet: 0 to 10 and 10 to
// 20 are clear of each other.
bool timerRectsMeet(const gfx::Rect& a, const gfx::Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

TEST_P(TimerControllerLayoutTest, StepPanelsGrowOnTallScreensAndNothingOverlaps) {
    // The texts go into the slot before the screen is presented, so both step panels have
    // something to lay out.
    auto& t = *ctx.prefs.timerInfo[2];
    t.taskInfo1 = "Round 2 of 3";
    t.taskInfo2 = "Squat, 12 × 60 kg";
    t.nextInfo1 = "Rest";
    t.nextInfo2 = "Bench press, 10 × 50 kg";
    ctx.startTimer(2, 0);
    screen = ctx.presentTimer(*root, 2, true, true, 1, nullptr);
    ctx.window().layoutIfNeeded();
    // Leaves about 60 of the 90 seconds. The calories are then shown so that their label takes
    // part in the overlap check.
    ctx.loop().advance(30);
    screen->showCal(85);
    if (GetParam().turned) {
        ASSERT_TRUE(ctx.driver().rotate(ui::InterfaceOrientation::LandscapeLeft))
            << ctx.driver().lastError();
        ctx.loop().advance(1);
    }
    ctx.window().layoutIfNeeded();

    // Read after any turn, so it describes the screen as it now stands. Of the devices listed only
    // the 320x480 phone isn't tall; both panels gain 40 points on the others.
    const bool tall = ui::Device::screenBounds().height > 480;
    EXPECT_EQ(find<ui::View>("vTask").frame().height, tall ? 106 : 66);
    EXPECT_EQ(find<ui::View>("vNext").frame().height, tall ? 100 : 60);
    if (tall) {
        const auto pic = find<ui::ImageView>("imvTask").frame();
        EXPECT_EQ(pic.width, 100);
        EXPECT_EQ(pic.height, 100);
        EXPECT_EQ(find<ui::Label>("lblNext2").font().size, 28);
    }
    // The controls a finger reaches, each clear of the others and inside the window.
    std::vector<std::string> controls = {"vTask",       "lblTimeAlt", "lblCal", "btnStop1",
                                         "btnSettings", "sgmVolume",  "vNext"};
    // While GPS records, its button stands in for pause, which is hidden and so left out of the
    // overlap check.
    controls.push_back(GetParam().gps ? "btnGps" : "btnPause");
    const auto window = ctx.window().bounds();
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto a = inWindow(controls[i]);
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.maxX() <= window.width && a.maxY() <= window.height)
            << controls[i];
        // Starting at i + 1 compares each pair once and keeps a control from being compared with
        // itself.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(timerRectsMeet(a, inWindow(controls[j])))
                << controls[i] << " meets " << controls[j];
    }
    // The time lies between the stop button and what is under it.
    const auto time = inWindow("lblTime");
    EXPECT_GE(time.y, inWindow("btnStop1").maxY());
    EXPECT_LE(time.maxY(), inWindow(GetParam().gps ? "btnGps" : "sgmVolume").y);

    auto& gps1 = find<ui::Label>("lblGps1");
    EXPECT_EQ(gps1.isHidden(), !GetParam().gps);
    EXPECT_EQ(find<ui::Button>("btnPause").isHidden(), GetParam().gps);
    if (GetParam().gps) {
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(gps1.attributedText().plainText().rfind(fnd::localized("wkMapTtl"), 0), 0u)
            << gps1.attributedText().plainText();
        EXPECT_FALSE(find<ui::Label>("lblGps2").attributedText().plainText().empty());
        // Earlier calls are dropped so that the map call is known to come from this tap.
        ctx.clearCalls();
        EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnGps"))) << ctx.driver().lastError();
        EXPECT_TRUE(ctx.called("showActiveMapWithTitle"));
    }

    expectTimerScreenLooksRight(ctx.window(), "Timer-" + GetParam().name);
}

// The cases cover short and tall phones, a notched one and a tablet both upright and turned, with
// GPS on and off. A case that omits the last value stays upright.
INSTANTIATE_TEST_SUITE_P(
    Devices, TimerControllerLayoutTest,
    testing::Values(TimerLayoutCase{"phone320x480", &ui::DeviceProfile::phone320x480, false},
                    TimerLayoutCase{"phone320x480gps", &ui::DeviceProfile::phone320x480, true},
                    TimerLayoutCase{"phone320x568gps", &ui::DeviceProfile::phone320x568, true},
                    TimerLayoutCase{"phone375", &ui::DeviceProfile::phone375x667, false},
                    TimerLayoutCase{"notched375gps", &ui::DeviceProfile::notchedPhone375x812, true},
                    TimerLayoutCase{"tablet", &ui::DeviceProfile::tablet768x1024, true},
                    TimerLayoutCase{"tabletTurned", &ui::DeviceProfile::tablet768x1024, true,
                                    true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
