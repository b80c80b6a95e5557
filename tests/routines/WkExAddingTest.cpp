/*
 * Tests adding, replacing and refilling exercises in a day that is being edited. The fixture
 * commits a routine, opens it, hands it to the logic and begins the edit, so that each change can
 * be checked twice: in the routine in memory and in the edit copy read back from the database. A
 * small SQLite trace counter shows how often a day is written, and a hook in the test context
 * records the dates with which moves are filled from history.
 */
#include "Classes/routines/WkExAdding.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkEditSession.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Counts the statements that begin with a text.
class WkExAddingStatementCount {
  public:
    WkExAddingStatementCount(sqlite3* db, std::string head) : db_(db), head_(std::move(head)) {
        // SQLite keeps one trace callback per connection, so a second counter on the same database
        // would replace this one. It also holds the object's address, so the counter must stay in
        // place until its destructor switches tracing off.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &WkExAddingStatementCount::trace, this);
    }
    ~WkExAddingStatementCount() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    int count() const { return count_; }

  private:
    // For a statement event the last argument is the SQL text. Searching backwards from position 0
    // can match only at the start, which makes this a prefix test.
    static int trace(unsigned, void* self, void*, void* sql) {
        auto* me = static_cast<WkExAddingStatementCount*>(self);
        if (std::string(static_cast<const char*>(sql)).rfind(me->head_, 0) == 0) ++me->count_;
        return 0;
    }
    sqlite3* db_;
    std::string head_;
    int count_ = 0;
};

class WkExAddingTest : public ::testing::Test {
  protected:
    // The logic starts without a routine, because none exists before edit() commits one and sets
    // it.
    WkExAddingTest()
        : ctx(KV_BUNDLE_DIR), logic(ctx.context(), nullptr, {}), adding(ctx.context(), logic) {
        kv().openUDbWithOptions(KVModel::OpenWkHeaders);
    }
    KVModel& kv() { return ctx.model(); }
    // A routine of the user's own (exercises 1, 2, ... in order) in edit mode on its copy.
    std::shared_ptr<Workout> edit(const std::vector<std::vector<int>>& shape, int perf,
                                  int trainType = 2) {
        auto stored = commitNewRoutine(kv(), "Mine", shape);
        if (!stored) return nullptr;
        WkDetailsLogic::openRoutine(ctx.context(), stored->idn, false);
        auto wk = ctx.routinesState.workout;
        // Both settings are made before begin, so the edit copy starts out with them.
        wk->perfSchedType = perf;
        wk->wtTrainType = trainType;
        logic.setWorkout(wk);
        logic.setEditing(true);
        WkEditSession(ctx.context()).begin(*wk);
        return wk;
    }
    std::shared_ptr<Workout> copy() { return kv().routines().wkTmpByIdn(logic.workout()->idn); }
    static size_t setsOf(const WMove& m) { return m.sets ? m.sets->size() : 0; }

    kvtest::TestScreenContext ctx;
    WkDetailsLogic logic;
    WkExAdding adding;
};

TEST_F(WkExAddingTest, FiveExercisesPickedAtOnceGetDefaultSetsAndTheDayIsWrittenOnce) {
    auto wk = edit({{1}}, 1);
    ASSERT_TRUE(wk);
    int writes = 0;
    {
        WkExAddingStatementCount dayWrites(kv().db(), "DELETE FROM edt_wday");
        // Six ids go in and five come back as added, since 999999 is no known exercise.
        EXPECT_EQ(adding.addExIdns(0, {6, 7, 8, 9, 10, 999999}), 5);
        writes = dayWrites.count();
    }
    EXPECT_EQ(writes, 1);
    const auto& moves = *wk->days[0]->moves;
    ASSERT_EQ(moves.size(), 6u);
    auto stored = copy();
    ASSERT_EQ(stored->days[0]->moves->size(), 6u);
    for (size_t i = 1; i < 6; ++i) {
        // Index 0 is the move the routine started with; the added ones follow in the order picked,
        // so index 1 holds exercise 6 and index 5 holds exercise 10.
        EXPECT_EQ(moves[i]->ex->getIdn(), static_cast<int>(i) + 5);
        EXPECT_EQ(setsOf(*moves[i]), 3u) << i;
        EXPECT_EQ(moves[i]->sets->front()->reps, 10);
        EXPECT_EQ(setsOf(*stored->days[0]->moves->at(i)), 3u) << i;
    }
    EXPECT_TRUE(adding.isExIdnDuplicate(0, 8));
    EXPECT_FALSE(adding.isExIdnDuplicate(0, 11));
    // A day index outside the routine answers no instead of failing.
    EXPECT_FALSE(adding.isExIdnDuplicate(3, 8));
}

TEST_F(WkExAddingTest, AReplacedSupersetMemberStaysInTheSupersetWithoutTheOldSetsOrNote) {
    auto wk = edit({{2, 2, 2}}, 1);
    ASSERT_TRUE(wk);
    auto& moves = *wk->days[0]->moves;
    auto header = std::make_shared<WMove>(0, 0, nullptr);
    header->supset = -2;
    moves.insert(moves.begin(), header);
    moves[2]->descr = "old note";
    wk->applySupsetHeaders();
    // The header and the note exist in memory only until this writes them into the copy, so the
    // old note is really there to be cleared.
    ASSERT_TRUE(kv().routines().wkTmpSave(*wk));
    const int supset = moves[1]->supset;
    ASSERT_GE(supset, 1);

    // Index 2 is the second member, behind the header at 0. An index of -1 would append instead.
    // The new exercise gets the three default sets in place of the old two.
    ASSERT_TRUE(adding.addExIdn(0, 2, 9));
    EXPECT_EQ(moves[2]->ex->getIdn(), 9);
    EXPECT_EQ(moves[2]->supset, supset);
    EXPECT_EQ(moves[2]->descr, "");
    EXPECT_EQ(setsOf(*moves[2]), 3u);
    auto stored = copy();
    EXPECT_EQ(stored->days[0]->moves->at(2)->ex->getIdn(), 9);
    EXPECT_EQ(stored->days[0]->moves->at(2)->descr, "");
    EXPECT_EQ(setsOf(*stored->days[0]->moves->at(2)), 3u);
    EXPECT_FALSE(adding.addExIdn(0, 2, 999999));
    EXPECT_FALSE(adding.addExIdn(4, -1, 9));
}

TEST_F(WkExAddingTest, ThePlannedPerformanceChoiceAsATable) {
    using Step = WkExAdding::PerfStep;
    const struct {
        const char* name;
        int before, after, reset;
        Step step;
        int storedPerf;  // the option in the copy's header once the step ran
        size_t sets;     // sets of the first move afterwards
    } cases[] = {
        {"unchanged", 0, 0, 0, Step::Nothing, 0, 2},
        {"switched off", 1, 0, 0, Step::HeaderOnly, 0, 2},
        {"switched on", 0, 1, 0, Step::ResetMoves, 1, 3},
        {"new default sets", 1, 1, 2, Step::ResetMoves, 1, 5},
        {"from history", 1, 1, 1, Step::RefreshMoves, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wk = edit({{2, 2}}, c.before);
        ASSERT_TRUE(wk);
        ASSERT_TRUE(kv().routines().wkTmpSave(*wk));
        WkExAdding::PerfChoice choice{.perfSchedType = c.after, .reset = c.reset};
        // Training type 2 gives three default sets and type 1 gives five, so the changed type
        // shows up in the number of sets.
        choice.wtTrainType = c.reset == 2 ? 1 : 2;
        // The choice itself does not touch the sets: it returns the step still to do, and the
        // caller runs it. Only after that is the copy compared.
        EXPECT_EQ(adding.applyPerfChoice(choice), c.step);
        if (c.step == Step::ResetMoves) {
            ASSERT_TRUE(adding.resetMoves());
        }
        if (c.step == Step::RefreshMoves) {
            ASSERT_TRUE(adding.refreshMoves());
        }
        auto stored = copy();
        EXPECT_EQ(stored->perfSchedType, c.storedPerf);
        EXPECT_EQ(setsOf(*stored->days[0]->moves->at(0)), c.sets);
    }
}

TEST_F(WkExAddingTest, AfterARefreshFromHistoryLaterMovesAreFilledAsOfToday) {
    auto wk = edit({{1}}, 1);
    ASSERT_TRUE(wk);
    std::vector<double> datesSeen;
    // The hook notes the move's date at the moment of the call, because the date is back at 0
    // afterwards.
    ctx.loadDefVals = [&](CDay& day, std::int64_t i, const std::shared_ptr<WMove>&, double,
                          double) { datesSeen.push_back(day.moves->at(i)->date); };
    ASSERT_TRUE(adding.addExIdn(0, -1, 6));
    ASSERT_TRUE(adding.refreshMoves());
    EXPECT_TRUE(adding.loadSetsFromHistory());
    ASSERT_TRUE(adding.addExIdn(0, -1, 7));
    // Adding exercise 6 makes one call, refreshing the two moves makes two, and adding exercise 7
    // makes one more. The first still has date 0; from the refresh on, today's date is used.
    ASSERT_EQ(datesSeen.size(), 4u);
    EXPECT_EQ(datesSeen[0], 0);
    EXPECT_EQ(datesSeen[1], kv().tdDate());
    EXPECT_EQ(datesSeen[3], kv().tdDate());
    for (const auto& m : *wk->days[0]->moves) EXPECT_EQ(m->date, 0);
}

}  // namespace
