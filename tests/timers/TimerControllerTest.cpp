/*
 * Drives the single-timer screen the way a person would and checks what it shows, when it closes
 * and what it tells its opener. A test sets up a slot in the shared preferences, presents the
 * screen over a root controller, then moves the simulated time and taps controls. The screen and
 * the tests work on the same slot, so an edit made on screen can be read straight from it.
 * Messages to the opener are gathered by a delegate in the order they arrive.
 */
#include "Classes/timers/TimerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"
#include "tests/timers/TimerScreenLook.h"

namespace {

// Stands in for the opener. In these tests 0 arrives when a count-down is stopped, 1 when Cancel
// is tapped and 3 after each change of the time.
class TimerScreenResults : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

class TimerControllerTest : public testing::Test {
  protected:
    TimerControllerTest() {
        for (auto& t : ctx.prefs.timerInfo) {
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 60;
        }
        ctx.prefs.hrMonitorOn = false;
        ctx.show(root);
    }
    // `results` is declared after `screen` and would be destroyed before it. Releasing the screen
    // here and running the loop lets it finish while its delegate and context still exist.
    ~TimerControllerTest() override {
        screen.reset();
        ctx.loop().advance(1);
    }
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }
    // Starts the slot and presents its screen as the exercise log does.
    TimerController& present(int i, bool start = true, bool canClose = true) {
        // With `start` false the slot stays as the test left it, either unstarted or started by
        // hand.
        if (start) ctx.startTimer(i, 0);
        screen = ctx.presentTimer(*root, i, canClose, true, 0, &results);
        ctx.window().layoutIfNeeded();
        ctx.loop().advance(0.01);
        return *screen;
    }
    // The name must exist with type T: a miss is reported by EXPECT, but the result is
    // dereferenced all the same.
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_NE(v, nullptr) << name;
        return *v;
    }
    std::string time() { return find<ui::Label>("lblTime").text(); }
    bool presented() const { return ctx.navController()->presentedViewController() != nullptr; }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>("");
    std::shared_ptr<TimerController> screen;
    TimerScreenResults results;
};

TEST_F(TimerControllerTest, CountDownChangesFormatAndColoursAsItNearsItsEnd) {
    slot(0).seconds = 75;
    auto& s = present(0);
    ctx.loop().advance(0.5);
    // Above a minute the time is in minutes and seconds with format length 4. Below it, plain
    // seconds have length 2.
    EXPECT_EQ(time(), "1:15");
    EXPECT_EQ(s.lastTimeLen(), 4);
    ctx.loop().advance(16);
    EXPECT_EQ(time(), "59");
    EXPECT_EQ(s.lastTimeLen(), 2);
    ASSERT_EQ(s.timeLblMetrics().size(), 7u);
    // The entry for length 2 supplies the font size that the label must now have.
    const auto metric = s.timeLblMetrics()[1];
    EXPECT_EQ(metric.timeLen, 2);
    EXPECT_EQ(find<ui::Label>("lblTime").font().size, metric.fontSize);

    const struct {
        double at;  // seconds left
        gfx::Color background;
        int stopTag;
    } phases[] = {{21, gfx::Color::black(), 0},
                  {20, gfx::Color::rgb(0.85, 0.85, 0), 0},
                  {10, gfx::Color::rgb(1, 0.5, 0), 1}};
    for (const auto& p : phases) {
        SCOPED_TRACE(p.at);
        // Sets the clock directly to the wanted moment; the half second after it lets the screen
        // redraw. The looks therefore happen at about 20.5, 19.5 and 9.5 s left, so the first
        // colour change lies between the first two.
        ctx.clock().set(slot(0).tmStart + 75 - p.at);
        ctx.loop().advance(0.5);
        EXPECT_EQ(s.view().backgroundColor(), p.background);
        EXPECT_EQ(find<ui::Button>("btnStop1").tag(), p.stopTag);
    }
    // The count-down stops: the screen closes 0.1 s later.
    ctx.stopTimer(0);
    ctx.loop().advance(0.5);
    // Still up half a second after the stop and gone by 0.7 s, with one result of 0 for the
    // opener.
    EXPECT_TRUE(presented());
    ctx.loop().advance(0.2);
    EXPECT_FALSE(presented());
    EXPECT_EQ(results.results, (std::vector<int>{0}));
}

// Between a count-down's end and the tick that stops it (a circuit's step change) the screen
// may look first: it shows no time left, never a time below zero.
TEST_F(TimerControllerTest, ACountDownPastItsEndShowsNothingLeft) {
    slot(2).seconds = 5;
    // Started without the tick that would stop it at its end.
    slot(2).startAtTime(std::round(ctx.clock().now()));
    // Not started through present, because startTimer would bring in the tick that ends the
    // count-down.
    present(2, false);
    // The first moment is before the end at 5 s, the others after it. Each look comes half a
    // second later still.
    for (double at : {4.0, 5.3, 5.8, 6.6}) {
        SCOPED_TRACE(at);
        ctx.clock().set(slot(2).tmStart + at);
        ctx.loop().advance(0.5);
        EXPECT_EQ(time().find('-'), std::string::npos) << time();
    }
    EXPECT_EQ(time(), TimerLogic::timeToStr(0, 2));
}

TEST_F(TimerControllerTest, StopwatchShowsTenthsAndStaysOpenWhenStopped) {
    slot(0).seconds = WsTimerInfo::kCountUp;
    slot(0).ms = 1;
    auto& s = present(0, false);
    // At rest its big button starts it.
    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnStop1"))) << ctx.driver().lastError();
    ASSERT_NE(slot(0).tmStart, 0);
    ctx.loop().advance(12.35);
    // A time in tenths has length 1 although it shows more characters, so this number names a
    // format and is no character count.
    EXPECT_EQ(s.lastTimeLen(), 1);
    // 12.35 s shows as 12.3: the unfinished tenth is dropped.
    EXPECT_EQ(time(), TimerLogic::timeToStr(12.3, 1));
    const auto key = s.lastShownMs();
    ctx.loop().advance(0.05);
    // The key counts tenths: another 0.05 s reaches 12.4 and raises it by one.
    EXPECT_EQ(s.lastShownMs(), key + 1);
    // The running time is drawn on the large button, readable and whole.
    expectTimerScreenLooksRight(ctx.window(), "Timer-stopwatch");
    ctx.loop().advance(60);
    // Past a minute, at about 72 s, the stopwatch moves to another format.
    EXPECT_EQ(s.lastTimeLen(), 3);
    ctx.stopTimer(0);
    ctx.loop().advance(1);
    // Unlike a count-down, a stopped stopwatch keeps its screen open and tells the opener nothing.
    EXPECT_TRUE(presented());
    EXPECT_TRUE(results.results.empty());
}

// The log opens a stopwatch timed in tenths unstarted, and not to be closed: Cancel leaves it
// unstarted and writes nothing.
TEST_F(TimerControllerTest, AStopwatchWaitingForItsStartCanBeCancelled) {
    slot(0).seconds = WsTimerInfo::kCountUp;
    slot(0).ms = 1;
    // Neither started nor closable, which hides the close button and leaves Cancel as the way out.
    present(0, false, false);
    EXPECT_TRUE(find<ui::Button>("btnHdrClose").isHidden());
    EXPECT_TRUE(find<ui::Button>("btnHdrTimeMinus").isHidden());
    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnHdrCancel"))) << ctx.driver().lastError();
    ctx.loop().advance(0.5);
    EXPECT_FALSE(presented());
    EXPECT_EQ(results.results, std::vector<int>{1});
    EXPECT_EQ(slot(0).tmStart, 0);
    // Cancelling before the start must not mark the slot as cancelled; only the opener hears of
    // it, through result 1.
    EXPECT_FALSE(slot(0).canceled);
}

TEST_F(TimerControllerTest, EditsTellTheOpenerAndCancelClosesWithOne) {
    present(1);
    // With 40.2 s gone, cutting 60 to 45 still leaves 4.8 s, so the timer runs on and the screen
    // stays open.
    ctx.loop().advance(40.2);
    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnHdrTimeMinus"))) << ctx.driver().lastError();
    // The buttons change the slot's total by 15 s, not the time elapsed.
    EXPECT_EQ(slot(1).seconds, 45);
    EXPECT_EQ(find<ui::TextField>("edtHdrTime").text(), "45 " + fnd::localized("sec"));
    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnHdrTimePlus")));
    EXPECT_EQ(slot(1).seconds, 60);
    EXPECT_EQ(results.results, (std::vector<int>{3, 3}));
    EXPECT_TRUE(presented());
    EXPECT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmVolume"), 3));
    // The volume control sets slots 0 to 2 together, although the screen belongs to slot 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot(i).soundLevel(), 3);

    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnHdrCancel")));
    ctx.loop().advance(1);
    // Cancelling a running timer resets its start to 0 and, as before a start, leaves the
    // cancelled flag unset.
    EXPECT_EQ(slot(1).tmStart, 0);
    EXPECT_FALSE(slot(1).canceled);
    EXPECT_FALSE(presented());
    EXPECT_EQ(results.results.back(), 1);
}

TEST_F(TimerControllerTest, CaloriesAloneAreCentredBothStandSideBySide) {
    slot(0).seconds = WsTimerInfo::kCountUp;
    auto& s = present(0, false);
    s.showCal(120);
    const auto& cal = find<ui::Label>("lblCal");
    const double w = s.view().frame().width;
    // The centre of the label may be off by at most one point, which allows for rounding in the
    // layout.
    EXPECT_NEAR(cal.frame().x + cal.frame().width / 2, w / 2, 1);
    ctx.startTimer(0, 0);
    ctx.loop().advance(1);
    // Stop and start follow with no loop time between them, since a count-down seen as stopped
    // would close the screen.
    slot(0).seconds = 60;  // a count-down writes the elapsed time beside it
    ctx.stopTimer(0);
    ctx.startTimer(0, 0);
    ctx.loop().advance(1);
    const auto& alt = find<ui::Label>("lblTimeAlt");
    ASSERT_FALSE(alt.text().empty());
    // Each label must keep to its own half: calories end left of the middle and the elapsed time
    // begins right of it.
    EXPECT_LT(cal.frame().x + cal.frame().width, w / 2);
    EXPECT_GT(alt.frame().x, w / 2);
}

// The step's picture shows for four seconds behind the time; stop and pause stay in reach, and
// the time reads as it does without the picture.
TEST_F(TimerControllerTest, AStepsExercisePictureLeavesTheTimeStopAndPauseInFront) {
    // Set before presenting, because the picture is up as soon as the screen appears.
    slot(2).setVar(1, 3);
    slot(2).taskInfo1 = "Squat";
    present(2);
    auto& big = find<ui::ImageView>("imvTaskL");
    EXPECT_FALSE(big.isHidden());
    // Hides the fixture's time() helper for the rest of this test.
    auto& time = find<ui::Label>("lblTime");
    const auto band = time.convertRectTo(time.bounds(), nullptr);
    // The loop doesn't run between the two snapshots, so the time is the same in both and any
    // difference comes from the picture.
    const auto withPicture = ui::snapshot(ctx.window());
    big.setHidden(true);
    const auto without = ui::snapshot(ctx.window());
    big.setHidden(false);
    ASSERT_TRUE(withPicture && without);
    int differing = 0;
    // Compares whole rows across the window, not just the label's width. The label's points are
    // used as pixel rows, which relies on a snapshot with one pixel per point.
    for (int y = static_cast<int>(band.y); y < static_cast<int>(band.maxY()); ++y)
        for (int x = 0; x < withPicture->pixelWidth(); ++x)
            differing += withPicture->pixel(x, y) == without->pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    // One second in, the picture is still up, so this tap shows that pause can be reached through
    // it. The second tap resumes the timer.
    ctx.loop().advance(1);
    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnPause"))) << ctx.driver().lastError();
    EXPECT_TRUE(slot(2).isPaused());
    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnPause"))) << ctx.driver().lastError();
    expectTimerScreenLooksRight(ctx.window(), "Timer-step-picture");
    // Takes the total past the picture's four seconds, after which the stop button is tried with
    // the picture gone.
    ctx.loop().advance(4.5);
    EXPECT_TRUE(big.isHidden());
    EXPECT_TRUE(ctx.driver().tap(find<ui::Button>("btnStop1"))) << ctx.driver().lastError();
    EXPECT_EQ(slot(2).tmStart, 0);
}

}  // namespace
