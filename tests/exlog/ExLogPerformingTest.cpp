/*
 * Plays one scenario on the log screen: a routine with a single planned move, the same exercise
 * logged the day before, and a switch tapped while the clock stands in the morning of today. The
 * fixture picks the exercise and offers a helper for each input. The test installs the routine,
 * writes the old log and sets the clock before it creates the screen, so that all three are in
 * place when the session is built. Results are checked on the session's move and on the stored
 * day.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Yesterday's Push, a bench press at 18:00; today's log of the routine, opened at 10:01.
class ExLogPerformingTest : public ::testing::Test {
  protected:
    ExLogPerformingTest() : ctx(KV_BUNDLE_DIR) {
        // Ends at the first type 2 exercise without the getWgtx2 flag. If ids 1 to 399 hold none,
        // weights stays null and the test's first assertion stops it.
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    }

    void planPush() {
        wk = std::make_shared<Workout>();
        wk->idn = -9;
        wk->name = "Push";
        // The day is handed a raw pointer, so the fixture member wk keeps the workout alive for
        // the whole test.
        auto day = std::make_shared<CDay>(wk.get());
        day->moves.emplace();
        day->moves->push_back(std::make_shared<WMove>(0, 0, weights));
        wk->days.push_back(day);
        ctx.routinesState.workout = wk;
        ctx.exlibState.exerciseWkDayInd = 0;
    }

    void logYesterdayAtSix() {
        const double yesterday = today - 86400;
        ELDay logged;
        logged.setDateTimeForDate(yesterday, 1);
        // 18 * 3600 is 64800 seconds past midnight; with the 1800 of ttltm the log ends at 18:30.
        logged.tmStart = yesterday + 18 * 3600;
        logged.ttltm = 1800;
        logged.tmEnd = logged.tmStart + logged.ttltm;
        logged.moves.emplace();
        auto m = std::make_shared<WMove>(logged.date, 1, weights);
        m->tmStart = m->tmEnd = logged.tmStart;
        m->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = 60;
        set->reps = 5;
        m->sets->push_back(set);
        m->collectActLogVals();
        logged.moves->push_back(m);
        logged.setDate(logged.date);
        kvtest::LogInvariants::sumSets(logged);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    std::shared_ptr<Workout> wk;
    double today = 0;
};

TEST_F(ExLogPerformingTest, AMoveSwitchedPerformedWhileTheSessionGoesOnIsTimedNow) {
    ASSERT_TRUE(weights);
    planPush();
    logYesterdayAtSix();
    // 36060 seconds past midnight, which is 10:01.
    ctx.clock().set(today + 10 * 3600 + 60);
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 1, true, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().wmove());
    // A num of 0 is a move not yet performed; the switch has to change it.
    ASSERT_EQ(screen->session().wmove()->num, 0);
    auto& d = ctx.driver();
    auto* performed = d.find<ui::Switch>("swPerformed");
    ASSERT_TRUE(performed);
    ASSERT_TRUE(d.toggle(*performed)) << d.lastError();
    d.settle();
    // Rounded because the stamps are compared exactly, as whole seconds.
    const double now = std::round(fnd::mainLoop().now());
    const auto& m = *screen->session().wmove();
    ASSERT_NE(m.num, 0);
    // Yesterday's weight came along; yesterday's clock time did not.
    ASSERT_TRUE(m.sets && !m.sets->empty());
    EXPECT_EQ(m.sets->front()->weight, 60);
    EXPECT_EQ(m.tmStart, now);
    EXPECT_EQ(m.tmEnd, now);
    // Reading the day from the store shows that the switch also wrote the move, not just changed
    // the session.
    auto stored = ctx.model().log().exlogELDay(m.date, nullptr);
    ASSERT_TRUE(stored && stored->moves && stored->moves->size() == 1u);
    EXPECT_EQ(stored->moves->front()->tmStart, now);
}

}  // namespace
