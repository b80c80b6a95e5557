/*
 * Follows an edit session on a routine from opening to leaving, saving, copying or deleting. The
 * current routine sits in the shared routines state, its stored form in the routine tables, and
 * the changes under way in a separate edit copy reached through the wkTmp calls. Opening comes
 * first, then begin, which makes sure there is an edit copy; after that a change is written to the
 * copy, and commit carries the routine over to the stored form. The tests compare these three
 * places and check that the schedule is marked stale when routines change.
 */
#include "Classes/routines/WkEditSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkLibrary.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The session is built from the context, so ctx has to stay declared before it. The filter with -1
// in each field lets the list show the routines committed here.
class WkEditSessionTest : public ::testing::Test {
  protected:
    WkEditSessionTest() : ctx(KV_BUNDLE_DIR), session(ctx.context()) {
        kv().openUDbWithOptions(KVModel::OpenWkHeaders);
        ctx.routinesState.wkFilter = KVWkFilter{.split = -1, .equip = -1, .dif = -1};
    }
    KVModel& kv() { return ctx.model(); }
    // The routine as the screen holds it: loaded in full and current.
    std::shared_ptr<Workout> open(int idn, bool resume = false) {
        WkDetailsLogic::openRoutine(ctx.context(), idn, resume);
        return ctx.routinesState.workout;
    }
    static WMove& firstMove(Workout& wk) { return *wk.days.at(0)->moves->at(0); }

    kvtest::TestScreenContext ctx;
    WkEditSession session;
};

TEST_F(WkEditSessionTest, LeavingKeepsTheStoredRoutineAndTheNextEditStartsFromIt) {
    auto stored = commitNewRoutine(kv(), "Stored", {{2}, {1}});
    ASSERT_TRUE(stored);
    auto wk = open(stored->idn);
    ASSERT_TRUE(session.begin(*wk));
    wk->name = "Changed";
    // The flag true sends the header to the edit copy, so the stored routine keeps its old name.
    ASSERT_TRUE(kv().routines().wkUpdateHdr(*wk, true));
    // The local pointer keeps the routine alive while leave clears the one in the shared state.
    session.leave(wk.get());
    EXPECT_EQ(ctx.routinesState.workout, nullptr);
    // The routine list shows the routine as stored.
    const auto& list = kv().routines().wkList(ctx.routinesState.wkFilter);
    const auto listed = std::find_if(list.begin(), list.end(),
                                     [&](const auto& hdr) { return hdr->idn == stored->idn; });
    ASSERT_NE(listed, list.end());
    EXPECT_EQ((*listed)->name, "Stored");

    wk = open(stored->idn);
    EXPECT_EQ(wk->name, "Stored");
    EXPECT_EQ(kv().routines().wkTmpByIdn(stored->idn)->name, "Changed");
    // Leaving did not remove the copy, which still reads "Changed". Once it is deleted, begin has
    // to write a new one from the routine just opened.
    ASSERT_TRUE(kv().routines().wkTmpDelete());
    ASSERT_TRUE(session.begin(*wk));
    EXPECT_EQ(kv().routines().wkTmpByIdn(stored->idn)->name, "Stored");
}

TEST_F(WkEditSessionTest, ResumingKeepsTheCopyWithItsChanges) {
    auto stored = commitNewRoutine(kv(), "Stored", {{2}});
    auto wk = open(stored->idn);
    ASSERT_TRUE(session.begin(*wk));
    wk->name = "Unsaved";
    ASSERT_TRUE(kv().routines().wkUpdateHdr(*wk, true));
    // Dropping the routine from memory leaves the edit copy as the only place with the new name,
    // so opening with resume must read it from there.
    ctx.routinesState.workout.reset();
    wk = open(stored->idn, true);
    EXPECT_EQ(wk->name, "Unsaved");
    ASSERT_TRUE(session.begin(*wk));
    EXPECT_EQ(kv().routines().wkTmpByIdn(stored->idn)->name, "Unsaved");
}

TEST_F(WkEditSessionTest, SavingANewRoutineGivesItTheNextOwnIdUidsAndItsPlaceInTheList) {
    auto older = commitNewRoutine(kv(), "M older", {{1}});
    ASSERT_TRUE(older);
    // Own routines have ids below 0 and count downwards: if the smallest so far is -1, the next
    // one saved gets -2.
    int smallest = 0;
    for (const auto& hdr : kv().routines().wkHeaders()) smallest = std::min(smallest, hdr->idn);

    auto wk = std::make_shared<Workout>();
    wk->name = "A new one";
    wk->split = 1;
    auto day = std::make_shared<CDay>(wk.get());
    day->moves.emplace();
    RoutineFixture::addMove(*day, 1, 2);
    wk->days.push_back(day);
    // A routine that was never committed lives only in the edit copy, under id 0, which is why it
    // is opened with 0 and resume on.
    ASSERT_TRUE(WkLibrary(ctx.routinesState, &kv()).saveWorkout(wk));
    wk = open(0, true);
    ASSERT_TRUE(wk);
    ASSERT_TRUE(session.begin(*wk));
    // The schedule is loaded first so that it is known not to be stale; otherwise the later check
    // could pass without commit having done anything.
    ctx.schLoadIfNeeded();
    ASSERT_FALSE(ctx.schStale());
    ASSERT_TRUE(session.commit(*wk));

    // Commit fills the id and the uids into the object it was given and removes the copy kept
    // under 0.
    EXPECT_EQ(wk->idn, smallest - 1);
    EXPECT_NE(wk->uid, 0);
    EXPECT_NE(wk->days[0]->uid, 0);
    EXPECT_FALSE(kv().routines().wkTmpExists(0));
    EXPECT_TRUE(ctx.schStale());
    const auto& list = kv().routines().wkList(ctx.routinesState.wkFilter);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->idn, wk->idn);
}

// The question is due only if the option went from off to on during the edit, no move's planned
// sets were opened, and no move has a planned value.
TEST_F(WkEditSessionTest, SavingAsksWhenTheOptionWasSwitchedOnWithoutPlannedValues) {
    const struct {
        std::string name;
        bool optionBefore, optionNow, openedMove;
        double weight;    // of the weights move's first set
        bool cardioTime;  // a cardio move with a planned time only
        bool asks;
    } cases[] = {
        {"on before editing", true, true, false, 0, false, false},
        {"off now", false, false, false, 0, false, false},
        {"a move's planned sets opened", false, true, true, 0, false, false},
        {"no planned value", false, true, false, 0, false, true},
        {"a planned weight", false, true, false, 50, false, false},
        {"a cardio move with time only", false, true, false, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stored = commitNewRoutine(kv(), c.name, {{1}});
        auto wk = open(stored->idn);
        // The value before begin counts as the old state and the one set after it as the new
        // state, so the order of these lines makes the case.
        wk->perfSchedType = c.optionBefore ? 1 : 0;
        // Each case has its own session, so an opened move noted in one cannot count in the next.
        WkEditSession edit(ctx.context());
        ASSERT_TRUE(kv().routines().wkTmpDelete());
        ASSERT_TRUE(edit.begin(*wk));
        wk->perfSchedType = c.optionNow ? 1 : 0;
        if (c.openedMove) edit.noteMovePerfOpened();
        // This also writes 0 where a case has no weight, so a value from the helper cannot pass as
        // planned.
        firstMove(*wk).sets->at(0)->weight = c.weight;
        if (c.cardioTime) {
            auto ex = std::make_shared<Exercise>();
            ex->idn = 9;
            ex->exType = 4;
            ex->logvals = 944;
            auto& cardio = *wk->days[0]->addNewMoveWithExercise(ex);
            cardio.ttltm = 1200;
        }
        EXPECT_EQ(edit.mustAskBeforeSaving(*wk), c.asks);
    }
}

TEST_F(WkEditSessionTest, SavingWithTheOptionOffClearsEveryPlannedValue) {
    auto stored = commitNewRoutine(kv(), "Planned", {{3}, {2}});
    auto wk = open(stored->idn);
    ASSERT_TRUE(session.begin(*wk));
    wk->perfSchedType = 0;
    ASSERT_TRUE(session.commit(*wk));
    // The routine is read again from the store, so the check covers what was written and not only
    // the object in memory.
    auto reread = kv().routines().wkByIdn(stored->idn);
    for (const auto& day : reread->days)
        for (const auto& move : *day->moves) EXPECT_EQ(move->setCount(), 0u);
}

TEST_F(WkEditSessionTest, ACopyIsNamedWithOneUnsavedAndInTheEditCopy) {
    auto stored = commitNewRoutine(kv(), "Original", {{2}});
    auto wk = open(stored->idn);
    // The copy takes id 0 and exists only as an edit copy until it is committed, while the
    // original keeps its name.
    auto copy = session.copy(*wk);
    EXPECT_EQ(copy->name, "Original 1");
    EXPECT_EQ(copy->idn, 0);
    EXPECT_EQ(ctx.routinesState.workout, copy);
    EXPECT_TRUE(kv().routines().wkTmpExists(0));
    EXPECT_EQ(kv().routines().wkByIdn(stored->idn)->name, "Original");
}

TEST_F(WkEditSessionTest, DeletingRemovesTheRoutineAndMarksTheSchedule) {
    auto stored = commitNewRoutine(kv(), "Gone", {{1}});
    auto wk = open(stored->idn);
    ctx.schLoadIfNeeded();
    ASSERT_FALSE(ctx.schStale());
    ASSERT_TRUE(session.remove(*wk));
    EXPECT_EQ(kv().routines().wkHdrByIdn(stored->idn), nullptr);
    EXPECT_EQ(ctx.routinesState.workout, nullptr);
    EXPECT_TRUE(ctx.schStale());
}

TEST_F(WkEditSessionTest, CopyingIntoAnotherFileFindsTheSameRoutineThere) {
    kvtest::TempDir other;
    auto dst = std::make_shared<KVFileInfo>(1, other.path().string());
    // The folders must exist before the database can be copied into them.
    dst->checkOrMakePaths();
    std::filesystem::copy_file(std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3", dst->pathDb());
    auto home = kv().fileInfo();

    auto stored = commitNewRoutine(kv(), "Shared", {{1}});
    auto wk = open(stored->idn);
    // The lookup has to visit the other file, so the current file is compared with the one from
    // before, here and again after the copy.
    EXPECT_EQ(session.sameRoutineIn(*wk, dst), std::nullopt);
    EXPECT_EQ(kv().fileInfo(), home);
    ASSERT_TRUE(session.copyToFile(wk, dst));
    EXPECT_EQ(session.sameRoutineIn(*wk, dst), std::optional<std::string>("Shared"));
    EXPECT_EQ(kv().fileInfo(), home);
    EXPECT_NE(kv().routines().wkHdrByIdn(stored->idn), nullptr);
}

}  // namespace
