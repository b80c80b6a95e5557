#include "Classes/exlog/ExLogHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr double kDay = 86400;

// Two weights exercises of the template and a user file to log them in.
class ExLogHistoryTest : public ::testing::Test {
  protected:
    ExLogHistoryTest() : ctx(KV_BUNDLE_DIR) {
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        for (int idn = 1; idn < 400 && !b; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true);
                ex && ex->getExType() == 2 && !ex->wgtx2)
                (a ? b : a) = ex;
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }

    // A session of `date` with one move of the exercise: `sets` sets of 5 at `weight` kg.
    void logDay(double date, const std::shared_ptr<Exercise>& ex, double weight, int sets = 3) {
        ELDay day;
        day.setDateTimeForDate(date, 1);
        day.moves.emplace();
        auto m = std::make_shared<WMove>(day.date, 1, ex);
        m->wgtunit = 1;
        m->sets.emplace();
        for (int s = 0; s < sets; ++s) {
            auto set = std::make_shared<WSet>();
            set->weight = weight;
            set->reps = 5;
            m->sets->push_back(set);
        }
        day.moves->push_back(m);
        day.setDate(day.date);
        kvtest::LogInvariants::sumSets(day);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> a, b;
    double today = 0;
};

TEST_F(ExLogHistoryTest, ReadsEachExerciseOnceAndDeepensTheSingleMovesHistoryOnRequest) {
    ASSERT_TRUE(b);
    for (int d = 1; d <= 8; ++d) logDay(today - d * kDay, a, 50 + d);

    // Nothing read is not kept: the next call reads again.
    EXPECT_EQ(ExLogHistory(nullptr).forEx(a, false), nullptr);
    ExLogHistory history(&ctx.model());
    const auto read = history.forEx(a, false);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 6u);
    EXPECT_DOUBLE_EQ((*read->front()->sets)[0]->weight, 51);
    EXPECT_EQ(history.forEx(a, false), read);
    EXPECT_EQ(history.depth(*a), 6);
    EXPECT_TRUE(history.more(*a));

    history.addDepth(a, 6);
    EXPECT_EQ(history.forEx(a, false), read);
    EXPECT_EQ(read->size(), 8u);
    EXPECT_EQ(history.depth(*a), 12);
    EXPECT_FALSE(history.more(*a));

    // Another move shown starts over.
    history.clear();
    EXPECT_EQ(history.depth(*a), 6);
    EXPECT_EQ(history.forEx(a, false)->size(), 6u);
    // An exercise never logged has an empty history and nothing older.
    ASSERT_TRUE(history.forEx(b, false));
    EXPECT_TRUE(history.forEx(b, false)->empty());
    EXPECT_FALSE(history.more(*b));
}

TEST_F(ExLogHistoryTest, OffersEarlierLogsOfOtherDatesThatHaveTheSet) {
    ASSERT_TRUE(a);
    const int sets[] = {3, 1, 2, 3, 3};
    for (int d = 0; d < 5; ++d) logDay(today - d * kDay, a, 60, sets[d]);
    ExLogHistory history(&ctx.model());

    WMove shown(ELDay::dateTimeForDate(today, 1), 1, a);
    const auto logs = history.logsWithSet(shown, false, 1, 2);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]->date, ELDay::dateTimeForDate(today - 2 * kDay, 1));
    EXPECT_EQ(logs[1]->date, ELDay::dateTimeForDate(today - 3 * kDay, 1));
    EXPECT_TRUE(history.logsWithSet(shown, false, 5, 2).empty());
    // No actual maximum is entered for the exercise.
    EXPECT_EQ(history.actOrmForMove(shown, today).getVals()[0], 0);
}

// A log that moves on to another exercise after the library showed one: the log's history and
// planned values are the shown move's own, whatever the library loaded before.
TEST_F(ExLogHistoryTest, TheShownMovesHistoryIsItsOwnAfterTheLibraryLoadedAnother) {
    ASSERT_TRUE(b);
    logDay(today - 6 * kDay, a, 100);
    logDay(today - 5 * kDay, b, 20);
    logDay(today - 4 * kDay, a, 100);
    logDay(today - 3 * kDay, b, 20);
    logDay(today - 2 * kDay, a, 100);
    logDay(today, b, 20);

    // A's details page loads A with its history; its log button opens today's log adding A.
    ExLibrary(ctx.exlibState, &ctx.model(), {}).exLoadIdn(a->getIdn(), 6);
    ASSERT_EQ(ctx.exlibState.exHistory->size(), 3u);
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_EQ(screen->session().moveCount(), 2);
    ASSERT_EQ(screen->session().wmove()->ex->getIdn(), a->getIdn());

    // The log moves on to B, logged first today.
    screen->navBar().prevAction();
    ASSERT_EQ(screen->session().wmove()->ex->getIdn(), b->getIdn());
    ASSERT_TRUE(screen->pane().footer());
    const auto history = screen->pane().footer()->history().forEx(b, false);
    ASSERT_TRUE(history);
    // B's two earlier sessions and today's, none of A's.
    ASSERT_EQ(history->size(), 3u);
    for (const auto& m : *history) {
        EXPECT_EQ(m->ex->getIdn(), b->getIdn());
        EXPECT_DOUBLE_EQ((*m->sets)[0]->weight, 20);
    }
    // A's move, planned still, takes its values from A's own last session.
    screen->navBar().nextAction();
    screen->session().setPerformed(true);
    EXPECT_DOUBLE_EQ((*screen->session().wmove()->sets)[0]->weight, 100);

    // B's info button has the library load B with its history for the details page.
    screen->navBar().prevAction();
    ctx.clearCalls();
    screen->navBar().infoForExIdn(b->getIdn());
    const auto loads = ctx.callsNamed("exLoadIdn");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].args[0], std::to_string(b->getIdn()));
}

}  // namespace
