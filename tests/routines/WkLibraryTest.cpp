/*
 * Checks the routine list, the current routine and deletion, against a real user file. Tests write
 * through commitNewRoutine or by raw SQL, then look at three places that have to agree: the
 * tables, the cached headers and the list from wkList. The current routine lives in
 * ctx.routinesState, which the library under test shares with the fixture.
 */
#include "Classes/routines/WkLibrary.h"

#include <gtest/gtest.h>

#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class WkLibraryTest : public ::testing::Test {
  protected:
    // lib keeps working on the state and model inside ctx, so ctx has to be declared before it. A
    // filter field of -1 leaves that property open; a test narrows the list by setting a real
    // value.
    WkLibraryTest() : ctx(KV_BUNDLE_DIR), lib(ctx.routinesState, &ctx.model()) {
        ctx.model().openUDbWithOptions(KVModel::OpenWkHeaders);
        ctx.routinesState.wkFilter = KVWkFilter{.split = -1, .equip = -1, .dif = -1};
    }

    // Counts schedule rows that hold the day in at least one of their four slots; a row with the
    // day in two slots counts once. The -1 default cannot be mistaken for a real count.
    int slotsHolding(int dayUid) {
        std::string uid = std::to_string(dayUid);
        return ctx.model().sqlInt("SELECT COUNT(*) FROM schday WHERE wduid1=" + uid +
                                      " OR wduid2=" + uid + " OR wduid3=" + uid +
                                      " OR wduid4=" + uid,
                                  -1);
    }

    // The routine list by the routine filter, as the list screen shows it.
    const WorkoutList& list() { return ctx.model().routines().wkList(ctx.routinesState.wkFilter); }
    // A running counter, so tests compare it with an earlier value instead of a fixed number.
    std::uint64_t reads() { return ctx.model().routines().wkListReads(); }

    kvtest::TestScreenContext ctx;
    WkLibrary lib;
};

TEST_F(WkLibraryTest, NamesDifferingOnlyInCaseSortUpperCaseFirst) {
    // Committed in the opposite of the expected order, so a list in order of insertion would fail.
    ASSERT_TRUE(commitNewRoutine(ctx.model(), "b legs", {{1}}));
    ASSERT_TRUE(commitNewRoutine(ctx.model(), "B legs", {{1}}));
    // With allCustom on, a user file without routines of its own lists nothing, so the sizes below
    // count just the routines committed here.
    ctx.routinesState.wkFilter.allCustom = true;
    ASSERT_EQ(list().size(), 2u);
    EXPECT_EQ(list().at(0)->name, "B legs");
    EXPECT_EQ(list().at(1)->name, "b legs");
}

TEST_F(WkLibraryTest, TheListIsReadOnceAndAgainAfterAWriteOrForAnotherFilter) {
    ctx.routinesState.wkFilter.allCustom = true;
    const std::uint64_t first = reads();
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(reads(), first + 1);
    // An empty result is kept like any other: the second call returns it without another read.
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(reads(), first + 1);
    // Written past the list, as an import or another screen would.
    auto a = commitNewRoutine(ctx.model(), "A", {{1}});
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(reads(), first + 2);
    ASSERT_TRUE(ctx.model().sqlExecStatement("UPDATE workout SET split=3 WHERE id=" +
                                             std::to_string(a->idn)));
    // The statement above changes the table behind the store's back, so the cached header gets the
    // same split by hand. The list can then be filtered by 2 and 3 with table and cache in
    // agreement.
    ctx.model().routines().wkHdrByIdn(a->idn)->split = 3;
    ctx.routinesState.wkFilter.split = 2;
    EXPECT_TRUE(list().empty());
    ctx.routinesState.wkFilter.split = 3;
    EXPECT_EQ(list().size(), 1u);
    // Logging the routine's day moves its last date.
    ASSERT_EQ(list().front()->tmLast, 0);
    // The log row names the day, not the routine, so the list has to find the routine through its
    // days. It also has to notice a write made by raw SQL.
    ASSERT_TRUE(ctx.model().sqlExecStatement("INSERT INTO wklog (dt, wduid) VALUES (700000000, " +
                                             std::to_string(a->days[0]->uid) + ")"));
    EXPECT_GT(list().front()->tmLast, 0);
}

TEST_F(WkLibraryTest, LoadingKeepsTheCurrentRoutineOfTheSameIdAndReplacesAnother) {
    auto a = commitNewRoutine(ctx.model(), "A", {{1, 2}});
    auto b = commitNewRoutine(ctx.model(), "B", {{1}});
    ASSERT_TRUE(a && b);
    lib.loadWorkoutIfNeeded(a->idn);
    auto current = ctx.routinesState.workout;
    ASSERT_TRUE(current);
    EXPECT_EQ(current->days.at(0)->moves->size(), 2u);
    lib.loadWorkoutIfNeeded(a->idn);
    // Compares pointers: asking for the id already loaded keeps the same object, together with
    // whatever was changed in it.
    EXPECT_EQ(ctx.routinesState.workout, current);
    lib.loadWorkoutIfNeeded(b->idn);
    EXPECT_EQ(ctx.routinesState.workout->name, "B");
}

TEST_F(WkLibraryTest, DaysReloadOnlyWhenTheyWereDropped) {
    auto a = commitNewRoutine(ctx.model(), "A", {{1}, {2}});
    lib.loadWorkoutIfNeeded(a->idn);
    EXPECT_FALSE(lib.reloadWkDaysIfNeeded());
    // Empties the day list but leaves the routine current, which is the state the reload looks
    // for.
    lib.wkClearDays();
    EXPECT_TRUE(ctx.routinesState.workout->days.empty());
    EXPECT_TRUE(lib.reloadWkDaysIfNeeded());
    EXPECT_EQ(ctx.routinesState.workout->days.size(), 2u);
    // Without a current routine there is nothing to reload, and the call answers false.
    ctx.routinesState.workout.reset();
    EXPECT_FALSE(lib.reloadWkDaysIfNeeded());
}

TEST_F(WkLibraryTest, DeletingClearsTheScheduleSlotsOfDaysThatWereNeverLoaded) {
    auto a = commitNewRoutine(ctx.model(), "A", {{1}, {1}});
    ASSERT_TRUE(a);
    // The ids are taken before the cached days are dropped below, because the slot counts at the
    // end need them.
    const int day1 = a->days[0]->uid, day2 = a->days[1]->uid;
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        "INSERT INTO schday (uid, sch, num, wduid1, wduid2, wduid3, wduid4) VALUES (10, 1, 1, " +
        std::to_string(day1) + ", 0, 0, " + std::to_string(day2) + ")"));
    // After this the cached headers have no days, so the delete cannot rely on them to learn which
    // schedule slots to clear. The two days sit in the first and the last slot, which covers both
    // ends of the four columns.
    ctx.model().routines().wkHdrClearDays();
    list();
    ASSERT_TRUE(lib.deleteWorkout(a->idn));
    EXPECT_EQ(slotsHolding(day1), 0);
    EXPECT_EQ(slotsHolding(day2), 0);
    EXPECT_EQ(ctx.model().routines().wkHdrByIdn(a->idn), nullptr);
    for (const auto& wk : list()) EXPECT_NE(wk->idn, a->idn);
}

TEST_F(WkLibraryTest, AFailedDeleteKeepsTheRoutineListedAndCached) {
    auto a = commitNewRoutine(ctx.model(), "A", {{1}});
    // The trigger makes the delete of the workout row fail inside SQLite, as a real database error
    // would.
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        "CREATE TRIGGER keepwk BEFORE DELETE ON workout BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    ctx.routinesState.wkFilter.allCustom = true;
    list();
    EXPECT_FALSE(lib.deleteWorkout(a->idn));
    EXPECT_NE(ctx.model().routines().wkHdrByIdn(a->idn), nullptr);
    ASSERT_EQ(list().size(), 1u);
    // RAISE(ABORT) undoes just the statement that fired the trigger, not earlier ones in the same
    // transaction. The surviving day row shows that the failed delete as a whole left the days in
    // place.
    EXPECT_EQ(
        ctx.model().sqlInt("SELECT COUNT(*) FROM wday WHERE wk=" + std::to_string(a->idn), -1), 1);
}

}  // namespace
