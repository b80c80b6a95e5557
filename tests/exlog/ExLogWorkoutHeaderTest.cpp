#include "Classes/exlog/ExLogWorkoutHeader.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/exlog/ExLogPosition.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExLogWorkoutHeaderTest : public ::testing::Test {
  protected:
    ExLogWorkoutHeaderTest() : ctx(KV_BUNDLE_DIR) {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        day->date = ELDay::dateTimeForDate(today, 1);
        day->moves.emplace();
        pos.setDay(day);
        pos.setLogDate(day->date);
    }

    double at(int hour, int minute) const { return today + hour * 3600 + minute * 60; }

    // Runs the exercise timer for the log of that day key.
    void runExTimer(int32_t dayKey) {
        auto& t = *ctx.prefs.timerInfo[0];
        t.setVar(dayKey, 0);
        t.tmStart = fnd::mainLoop().now();
    }

    kvtest::TestScreenContext ctx;
    double today = 0;
    std::shared_ptr<ELDay> day = std::make_shared<ELDay>();
    ExLogPosition pos;
    ExLogWorkoutHeader wk{ctx.context().data, ctx.context().timers, pos};
};

// The working copy keeps the stored time of day on the log date, with the end after the total;
// storing it marks the header dirty only where it changed the day.
TEST_F(ExLogWorkoutHeaderTest, TheWorkingCopyLiesOnTheLogDateAndOnlyAChangeIsDirty) {
    day->title = "Legs";
    day->tmStart = at(18, 0) - 3 * 86400;
    day->ttltm = 3600;
    wk.load();
    EXPECT_EQ(wk.title, "Legs");
    EXPECT_EQ(wk.tmStart, at(18, 0));
    EXPECT_EQ(wk.tmEnd, at(19, 0));

    wk.store();
    EXPECT_TRUE(wk.dirty);
    EXPECT_EQ(day->tmStart, at(18, 0));
    EXPECT_EQ(day->tmEnd, at(19, 0));
    wk.dirty = false;
    wk.store();
    EXPECT_FALSE(wk.dirty);
    wk.subtitle = "heavy";
    wk.store();
    EXPECT_TRUE(wk.dirty);
    EXPECT_EQ(day->subtitle, "heavy");
}

// Stopping the clock stops the exercise timer of this day, not another day's, and the clock's
// time becomes the total; typed times are refused while it runs.
TEST_F(ExLogWorkoutHeaderTest, StoppingTheClockStopsThisDaysExerciseTimerAndTakesItsTime) {
    const int32_t key = ExLogWorkoutClock::dayKey(day->date);
    const struct {
        int32_t exTimerKey;
        bool exTimerRuns;
    } cases[] = {{key, false}, {key + 24, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exTimerKey);
        wk.tmStart = fnd::mainLoop().now() - 600;
        EXPECT_FALSE(wk.startOrStopClock());
        ASSERT_TRUE(wk.clockRuns());
        EXPECT_EQ(ctx.prefs.timerInfo[3]->getVarAtInd(0), key);
        EXPECT_FALSE(wk.takeTimes(at(7, 0), at(8, 0)));
        ctx.loop().advance(60);
        EXPECT_EQ(wk.elapsed(), 660);
        runExTimer(c.exTimerKey);

        EXPECT_TRUE(wk.startOrStopClock());
        EXPECT_FALSE(wk.clockRuns());
        EXPECT_EQ(ctx.prefs.timerInfo[0]->tmStart != 0, c.exTimerRuns);
        EXPECT_EQ(wk.ttlTm, 660);
        EXPECT_TRUE(wk.takeTimes(at(23, 30), at(0, 15)));
        EXPECT_EQ(wk.ttlTm, 2700);
        ctx.prefs.timerInfo[0]->tmStart = 0;
    }
}

}  // namespace
