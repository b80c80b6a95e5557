/*
 * Runs the application's timers against the test clock and checks what the main tick does: moving
 * laps on, ending timers, choosing which one the title shows, telling responders and sounding lap
 * ends. A test sets a slot's length and starts it through start(), then advances the loop to let
 * the ticks run. A slot whose tmStart is 0 is not running. The title checks first need titled(),
 * which puts a screen with a title view on the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "tests/myapp/TimerAppTest.h"

namespace {

using Center = ui::UserNotificationCenter;

class TimerDriverTest : public TimerAppTest {
  protected:
    // Leave to notify is asked for and answered here, before a timer starts, so that an answer
    // still on its way cannot change a test midway.
    void SetUp() override {
        ASSERT_TRUE(launch());
        app->timers().requestNotifPermissionsAndAlert(false);
        answers();
    }
    void start(int i, int seconds) {
        slot(i).seconds = seconds;
        app->timers().startTimer(i, 0);
    }
    // A titled screen on top, whose name button shows the timers.
    NavBarTitleView& titled() {
        screen_ = std::make_shared<KVPlaceholderController>("Screen", 0, "");
        // The title view is attached to the screen's navigation item before the screen is added.
        // Both are kept as members, so the returned reference stays valid for the whole test.
        titleView_ = app->navigationItem(screen_->navigationItem(), "Squat", 0, 2, nullptr);
        app->addViewController(screen_);
        loop.runUntilIdle();
        return *titleView_;
    }
    // Reads through titleView_, which is null until titled() has been called.
    std::string shownTitle() {
        return titleView_->nameButton()->title(ui::StateNormal).value_or("");
    }

    std::shared_ptr<KVPlaceholderController> screen_;
    std::shared_ptr<NavBarTitleView> titleView_;
};

TEST_F(TimerDriverTest, ARepeatedTimerGoesThroughItsLapsAndStopsLeavingNotifications) {
    slot(0).repeat = 3;
    start(0, 60);
    EXPECT_TRUE(app->timers().timerMainRunning());
    // One request for the end of each of the three laps.
    EXPECT_EQ(Center::current().pendingRequests().size(), 3u);
    // Another notification, due later: a timer that ends by itself leaves it.
    app->timers().scheduleTimerNotifAt(clock.now() + 1000, 2, std::nullopt, std::nullopt, "later");
    // The advances add up to 59.6, 60.1, 120.1 and 180.1 seconds, so each later check falls just
    // after a lap end at 60, 120 or 180.
    loop.advance(59.6);
    EXPECT_EQ(slot(0).lap, 1);
    loop.advance(0.5);
    EXPECT_EQ(slot(0).lap, 2);
    loop.advance(60);
    EXPECT_EQ(slot(0).lap, 3);
    loop.advance(60);
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_FALSE(app->timers().timerMainRunning());
    // What is left is the request due at 1000 seconds.
    ASSERT_EQ(Center::current().pendingRequests().size(), 1u);

    start(1, 60);
    // Unlike a timer that runs out, an explicit stop clears the unrelated later request as well.
    app->timers().stopTimer(1);
    EXPECT_TRUE(Center::current().pendingRequests().empty());
}

TEST_F(TimerDriverTest, APausedTimerNeverEndsAndOneOfNoLengthStopsAtTheFirstTick) {
    start(1, 10);
    loop.advance(2);
    // The pause is taken at the last snapped time, so the snap has to come first.
    slot(1).snapToTime(clock.now());
    slot(1).setPausedAtSnapTime(true);
    start(2, 0);
    loop.advance(0.5);
    EXPECT_EQ(slot(2).tmStart, 0);
    // The paused timer had about 8 seconds left; 30 more would have ended it had it been running.
    loop.advance(30);
    EXPECT_NE(slot(1).tmStart, 0);
}

TEST_F(TimerDriverTest, TheNavigationBarShowsTheUserTimerNearestItsEnd) {
    auto& titleView = titled();
    // All cases share one launched application. After a second the first has 39 and 24 seconds
    // left, so slot 1 wins and showingTimer() gives 2. A count-up has no end to be near, so it
    // yields to a count-down and is shown only when alone.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> slots;  // slot, seconds
        int shown;                               // slot + 1
        const char* title;
    } cases[] = {
        {"40 s and 25 s left", {{0, 40}, {1, 25}}, 2, "0:24"},
        {"a count-up beside a later count-down", {{0, WsTimerInfo::kCountUp}, {2, 30}}, 3, "0:29"},
        {"a lone count-up", {{1, WsTimerInfo::kCountUp}}, 2, "0:01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [i, seconds] : c.slots) start(i, seconds);
        loop.advance(1);
        EXPECT_EQ(titleView.showingTimer(), c.shown);
        EXPECT_EQ(shownTitle(), c.title);
        EXPECT_NE(titleView.nameButton()->image(ui::StateNormal), nullptr);
        // Stops what the case started, so that the next begins with no timer running;
        // showingTimer() then gives 0, meaning none.
        for (int i = 0; i < 3; ++i)
            if (slot(i).tmStart != 0) app->timers().stopTimer(i);
        EXPECT_EQ(titleView.showingTimer(), 0);
        EXPECT_EQ(shownTitle(), "Squat");
        EXPECT_EQ(titleView.nameButton()->image(ui::StateNormal), nullptr);
    }
}

TEST_F(TimerDriverTest, TheTickStaysForTheWorkoutClockAndTheKeepFlag) {
    auto& titleView = titled();
    // Slot 3 keeps the tick alive but does not take the title: once slot 0 stops, the title is the
    // screen's own again while the tick goes on.
    start(3, 3600);
    start(0, 30);
    loop.advance(1);
    EXPECT_EQ(titleView.showingTimer(), 1);
    app->timers().stopTimer(0);
    EXPECT_EQ(shownTitle(), "Squat");
    EXPECT_TRUE(app->timers().timerMainRunning());

    // With the flag set the tick outlives the last timer. After it is cleared, another timer is
    // started and stopped, and this time the tick ends with it.
    app->timers().setTimerMainUsedCount(true);
    app->timers().stopTimer(3);
    EXPECT_TRUE(app->timers().timerMainRunning());
    app->timers().setTimerMainUsedCount(false);
    start(0, 30);
    app->timers().stopTimer(0);
    EXPECT_FALSE(app->timers().timerMainRunning());
}

// Stands for a screen told of the timer's snaps, which tells the tick's from a user's.
struct AutoEventProbe : WsTimerResponderProtocol {
    // The value of inAutoEvent at each snap: 1 when the tick made it, 0 when other code called
    // snapToTime().
    std::vector<int> seen;
    void wstimerDidSnap(const WsTimerInfo& t) override { seen.push_back(t.inAutoEvent); }
    void wstimerDidStop(const WsTimerInfo& t) override {}
};

TEST_F(TimerDriverTest, RespondersTellTheTicksSnapsFromOthers) {
    AutoEventProbe probe;
    slot(1).addResponder(&probe);
    start(1, 30);
    loop.advance(0.5);
    ASSERT_FALSE(probe.seen.empty());
    EXPECT_EQ(probe.seen.back(), 1);
    slot(1).snapToTime(clock.now());
    EXPECT_EQ(probe.seen.back(), 0);
    // The probe lives on the test's stack and the slot holds its address, so it is taken off
    // before the test ends.
    slot(1).removeResponder(&probe);
}

// Without leave to notify, a lap end in front sounds from the tick; with it, from the
// notification: once either way.
TEST_F(TimerDriverTest, ALapEndSoundsOnceWithOrWithoutLeaveToNotify) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        // The answer is set before the request that will receive it. The record of sounds is then
        // emptied, so the count of one below belongs to this round alone.
        Center::current().setUserAnswer(allowed);
        app->timers().requestNotifPermissionsAndAlert(false);
        answers();
        fnd::SystemSounds::shared().reset();
        start(0, 5);
        loop.advance(6);
        ASSERT_EQ(fnd::SystemSounds::shared().played().size(), 1u);
        EXPECT_EQ(fnd::SystemSounds::shared().played()[0].file.filename(), "tm1_1_2.caf");
    }
}

}  // namespace
