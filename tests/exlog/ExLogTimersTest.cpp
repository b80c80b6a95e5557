/*
 * Checks how the exercise timer (slot 0) and the rest timer (slot 1) work with the rows of a
 * workout log. A test opens the log with three typed sets, starts a timer through the screen's
 * timer bar or a row's button, and advances the run loop to let time pass. Results are read in
 * three places: the timer slot in the preferences, the session's own sets, and the sets in the
 * store. The last two differ while a stopwatch runs, because its snapshots reach the session
 * before they are saved.
 */
#include "Classes/exlog/ExLogTimers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Today's log of a weights move (timed in whole seconds) with three sets of 10 x 50 kg resting 60,
// 30 and 0 s, and the log's exercise and rest timers on the application's own driver.
class ExLogTimersTest : public ::testing::Test {
  protected:
    ExLogTimersTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        // Both slots start out idle, with no start time left over from stored preferences.
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // Stopping a timer writes its time into the log, so the timers are stopped while the screen
    // still exists.
    ~ExLogTimersTest() override {
        for (int slot : {0, 1}) ctx.stopTimer(slot);
        screen.reset();
    }

    void openLog() {
        ASSERT_TRUE(weights);
        // Whole seconds.
        weights->tmType = 0;
        ctx.exlibState.exercise = weights;
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        ASSERT_TRUE(typeThreeSets(d()));
        ASSERT_EQ(stored().size(), 3u);
    }
    ui::testing::Driver& d() { return ctx.driver(); }
    ExLogWgtSetCell& cell(int row) {
        auto* tbl = d().find<ui::TableView>("tbl");
        return *dynamic_cast<ExLogWgtSetCell*>(d().cellAt(*tbl, {0, row}));
    }
    std::vector<std::shared_ptr<WSet>> stored() {
        return storedSetsOfFirstMove(ctx.model(), today);
    }
    // tmStart tells whether a slot is running: it is 0 when idle.
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    double today = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_F(ExLogTimersTest, ACountDownRestKeepsItsLengthWhenItRunsOutAndTakesTheStoppedTime) {
    openLog();
    // The third argument chooses the direction: false counts down from the row's stored value,
    // here a rest of 60, and true runs a stopwatch up from zero.
    ASSERT_TRUE(screen->timerBar().startTimerInd(1, 0, false, &cell(0)));
    EXPECT_EQ(slot(1).seconds, 60);
    EXPECT_TRUE(screen->session().position().moveStates()[0].isChangedField(8, {0, 0}));
    EXPECT_EQ(slot(1).getVarAtInd(0), screen->session().logHourKey());
    EXPECT_EQ(slot(1).taskInfo1, weights->getName());
    EXPECT_EQ(slot(1).taskInfo2, formatText(fnd::localized("wkRestAfterSet"), {std::to_string(1)}));
    EXPECT_NE(slot(1).notifText.find(fnd::localized("exInpSetN").substr(0, 3)), std::string::npos);
    // One second more than the rest, so the count-down runs out by itself. The set then keeps its
    // planned 60.
    ctx.loop().advance(61);
    EXPECT_EQ(slot(1).tmStart, 0);
    EXPECT_EQ(stored()[0]->rest, 60);

    ASSERT_TRUE(screen->timerBar().startTimerInd(1, 0, false, &cell(0)));
    ctx.loop().advance(42);
    ctx.stopTimer(1);  // the timer screen's Stop
    // Stopped early, the set takes the 42 seconds that passed, not the 18 that were left.
    EXPECT_EQ(stored()[0]->rest, 42);
}

TEST_F(ExLogTimersTest, ARestStopwatchWritesEverySnapshotAndSavesEvery30Seconds) {
    openLog();
    // Saves are spaced from this moment, so setting it to now makes the first one fall due about
    // 30 seconds into the stopwatch.
    screen->session().saver().tmLastSaved = ctx.clock().now();
    ASSERT_TRUE(screen->timerBar().startTimerInd(1, 0, true, &cell(2)));
    ctx.loop().advance(10.1);
    // The session's own sets, which each snapshot updates at once; stored() lags behind them until
    // the next save.
    const auto& own = *(*screen->session().cday()->moves)[0]->sets;
    EXPECT_NEAR(own[2]->rest, 10, 1);
    EXPECT_EQ(stored()[2]->rest, 0);  // not saved yet
    ctx.loop().advance(25);
    EXPECT_GE(stored()[2]->rest, 29);
    ctx.loop().advance(2);
    const int saved = stored()[2]->rest;
    // About 37 seconds have passed, yet the store still holds the value saved near 30. The stop
    // below must therefore do the final save itself.
    EXPECT_LT(saved, 37);
    ctx.stopTimer(1);  // saved at once
    EXPECT_EQ(stored()[2]->rest, 37);
}

TEST_F(ExLogTimersTest, TheExerciseAndRestTimersOfOneLogNeverRunTogether) {
    openLog();
    ASSERT_TRUE(screen->timerBar().startTimerInd(0, 0, true, &cell(0)));
    ctx.loop().advance(20);
    // The rest timer starts: the exercise stopwatch stops and writes its time first.
    ASSERT_TRUE(screen->timerBar().startTimerInd(1, 0, false, &cell(0)));
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_DOUBLE_EQ(stored()[0]->tm, 20);
    ctx.loop().advance(5);
    // The rest moves to the next set: the first keeps its rest.
    ASSERT_TRUE(screen->timerBar().startTimerInd(1, 0, false, &cell(1)));
    EXPECT_EQ(slot(1).seconds, 30);
    // Only 5 seconds of this rest had passed. Moving the timer to another set leaves the planned
    // 60 in place, whereas a stop would have written the 5.
    EXPECT_EQ(stored()[0]->rest, 60);
    // A set without a time starts no count-down.
    ctx.stopTimer(1);
    // The same slot started for row 0 above because a stopwatch needs no length; a count-down has
    // nothing to count from here.
    EXPECT_FALSE(screen->timerBar().startTimerInd(0, 0, false, &cell(1)));
    EXPECT_EQ(slot(0).tmStart, 0);
}

TEST_F(ExLogTimersTest, WhileTheRestRunsARedButtonCoversTheRowsRestAndOpensTheTimer) {
    openLog();
    auto* rest = cell(1).field(4);
    // The start button is the right view inside the rest field, so it disappears with the field
    // while the timer runs.
    auto* start = dynamic_cast<ui::Button*>(rest->rightView().get());
    ASSERT_TRUE(start);
    ASSERT_TRUE(d().tap(*start)) << d().lastError();
    ASSERT_NE(slot(1).tmStart, 0);
    EXPECT_EQ(slot(1).getVarAtInd(2), 1);
    EXPECT_EQ(slot(1).seconds, 30);
    EXPECT_TRUE(rest->isHidden());
    ui::Button* running = nullptr;
    // More than one row can have a button of this name, so the one not hidden is taken as the
    // running row's.
    for (auto* b : d().findAll<ui::Button>())
        if (b->identifier() == "btnRestTimer" && !b->isHidden()) running = b;
    ASSERT_TRUE(running);
    EXPECT_EQ(running->currentTitle(), "30");
    ctx.loop().advance(1);
    // Starting the rest may have brought up the timer screen, which has to go before the row's
    // button can be tapped.
    if (ctx.navController()->presentedViewController())
        ctx.navController()->dismissViewController(false);
    ASSERT_TRUE(d().tap(*running)) << d().lastError();
    // Looks at the latest call, since the start itself may have asked for the timer screen too.
    // The argument is the slot as text.
    EXPECT_EQ(ctx.callsNamed("presentTimer").back().args[0], "1");
    ctx.navController()->dismissViewController(false);

    ctx.stopTimer(1);
    EXPECT_TRUE(running->isHidden());
    EXPECT_FALSE(rest->isHidden());
}

// The row's red button counts the rest down; cancelled on the timer screen, the rest is as it
// was and the row's start button starts it again.
TEST_F(ExLogTimersTest, TheRowShowsTheRestLeftAndACancelledRestStartsAgain) {
    ctx.prefs.timerExpand = false;
    openLog();
    // Fetched again for each use, so the test does not hold on to a button across changes of the
    // row; null if the field has no button at its right.
    const auto startButton = [this]() -> ui::Button* {
        auto* rest = cell(1).field(4);
        return rest ? dynamic_cast<ui::Button*>(rest->rightView().get()) : nullptr;
    };
    ASSERT_TRUE(startButton());
    ASSERT_TRUE(d().tap(*startButton())) << d().lastError();
    ASSERT_NE(slot(1).tmStart, 0);
    // The extra 0.2 puts the clock safely past the fifth tick, so the button shows 30 − 5 = 25.
    ctx.loop().advance(5.2);
    ui::Button* running = nullptr;
    for (auto* b : d().findAll<ui::Button>())
        if (b->identifier() == "btnRestTimer" && !b->isHidden()) running = b;
    ASSERT_TRUE(running);
    EXPECT_EQ(running->currentTitle(), "25");
    ASSERT_TRUE(d().tap(*running)) << d().lastError();
    ctx.loop().advance(0.2);
    auto* timer = ctx.navController()->presentedViewController();
    ASSERT_TRUE(timer);
    auto* cancel = d().find<ui::Button>("btnHdrCancel");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(d().tap(*cancel)) << d().lastError();
    ctx.loop().advance(0.5);
    EXPECT_EQ(ctx.navController()->presentedViewController(), nullptr);
    EXPECT_EQ(slot(1).tmStart, 0);
    // Cancel drops the elapsed time and leaves the planned 30, unlike a stop, which would have
    // stored the seconds passed.
    EXPECT_EQ(stored()[1]->rest, 30);
    ASSERT_TRUE(startButton());
    ASSERT_TRUE(d().tap(*startButton())) << d().lastError();
    EXPECT_NE(slot(1).tmStart, 0);
}

TEST_F(ExLogTimersTest, AStopwatchWithTenthsStartsFromTheTimerScreen) {
    openLog();
    // Set after openLog, which puts the type back to whole seconds.
    weights->tmType = 1;
    // False means that no timer was started here: the slot is only prepared for tenths, with ms at
    // 1, and the timer screen is opened for slot 0.
    EXPECT_FALSE(screen->timerBar().startTimerInd(0, 0, true, &cell(0)));
    weights->tmType = 0;
    EXPECT_EQ(slot(0).tmStart, 0);
    EXPECT_EQ(slot(0).ms, 1);
    ASSERT_TRUE(ctx.called("presentTimer"));
    EXPECT_EQ(ctx.callsNamed("presentTimer")[0].args[0], "0");
}

}  // namespace
