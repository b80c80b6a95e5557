/*
 * Checks how differences between a planned day and the logged day that followed it become
 * proposals, and how the accepted ones change the routine. routine() sets up a plan and a matching
 * log, the test alters the log, and proposals() then works out the items. After that, switches on
 * sections and rows decide what applyChanges(), save() and the preview take over. Log changes have
 * to come before proposals(), because the items are computed there once.
 */
#include "Classes/routines/WkUpdateLogic.h"

#include <gtest/gtest.h>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogRoutineUpdate.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A routine of the user's own read back from the user file, its day `dayInd` and a logged day
// that followed it move for move, each move performed; the proposals come from the log's rules.
class WkUpdateLogicTest : public ::testing::Test {
  protected:
    WkUpdateLogicTest() : ctx(KV_BUNDLE_DIR) { kv().openUDbWithOptions(KVModel::OpenWkHeaders); }
    KVModel& kv() { return ctx.model(); }

    // The plan is read back from the file instead of reusing the committed object. The log takes
    // its titles from the plan, so an unaltered log proposes no new name: for a single-day routine
    // the title is the routine's name, otherwise it is the day's.
    void routine(const std::vector<std::vector<int>>& shape, int dayInd = 0) {
        auto stored = commitNewRoutine(kv(), "Mine", shape);
        ASSERT_TRUE(stored);
        wk = kv().routines().wkByIdn(stored->idn);
        ASSERT_TRUE(wk);
        wday = wk->days[static_cast<size_t>(dayInd)];
        lday = std::make_shared<ELDay>();
        lday->title = wk->days.size() < 2 ? wk->name : wday->title;
        lday->subtitle = wk->name;
        lday->moves.emplace();
        for (const auto& plan : *wday->moves) {
            auto m =
                std::make_shared<WMove>(0, static_cast<int>(lday->moves->size()) + 1, plan->ex);
            // This link ties a logged move to its planned one. With it, a different exercise
            // counts as a replacement instead of an addition.
            m->mvPlan = plan;
            perform(*m, 1);
            lday->moves->push_back(m);
        }
    }
    // Replaces earlier sets instead of adding to them, so a test can perform a move again with
    // another count.
    static void perform(WMove& m, int sets) {
        m.sets.emplace();
        for (int s = 0; s < sets; ++s) {
            auto set = std::make_shared<WSet>();
            set->reps = 7;
            set->weight = 20;
            m.sets->push_back(set);
        }
        // Moves whose exercise type is not 2 also get a total time of 60 per set, so two sets give
        // 120.
        if (m.ex && m.ex->getExType() != 2) m.ttltm = 60.0 * sets;
    }
    // Clears the sets and the time, since perform() may have left both as traces of a performed
    // move.
    static void unperform(WMove& m) {
        m.sets.reset();
        m.ttltm = 0;
    }
    std::shared_ptr<KVEx> otherEx(int idn) { return kv().exercises().exByIdn(idn, false); }
    // Has no link to a planned move, which is what makes it an addition. Its order number goes on
    // from the last logged move, counted from 1.
    std::shared_ptr<WMove> addLogged(int exIdn) {
        auto m =
            std::make_shared<WMove>(0, static_cast<int>(lday->moves->size()) + 1, otherEx(exIdn));
        perform(*m, 2);
        lday->moves->push_back(m);
        return m;
    }
    // Builds the logic anew from the present state of the log. It replaces the previous one, so a
    // reference from an earlier call is no longer valid.
    WkUpdateLogic& proposals() {
        logic = std::make_unique<WkUpdateLogic>(
            ctx.context(), wday, lday,
            ExLogRoutineUpdate::wkUpdItemsForDay(*lday, *wday, wk.get()));
        return *logic;
    }
    // Switches every item of that act.
    void setAct(int act, bool on) {
        // Needs proposals() to have run. It searches all sections, because an item's act is not
        // the same as the act of the section it is in.
        for (int s = 0; s < logic->secCount(); ++s)
            for (int r = 0; r < logic->rowCount(s); ++r)
                if (logic->itemForIndexPath(s, r)->act() == act) logic->setItemOn(s, r, on);
    }
    // A move without an exercise counts as 0. The day's moves have to be loaded.
    static std::vector<int> exIds(const CDay& day) {
        std::vector<int> ids;
        for (const auto& m : *day.moves) ids.push_back(m->ex ? m->ex->getIdn() : 0);
        return ids;
    }
    std::vector<int> planIds() const { return exIds(*wday); }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Workout> wk;
    std::shared_ptr<CDay> wday;
    std::shared_ptr<ELDay> lday;
    std::unique_ptr<WkUpdateLogic> logic;
};

TEST_F(WkUpdateLogicTest, SectionsFollowTheOrderOfTheirFirstItemAndStartOn) {
    routine({{1, 1, 1}});
    // Yields the name section, which comes first. The exchanged exercise below yields the second
    // one.
    lday->title = "Renamed";
    (*lday->moves)[1]->ex = otherEx(14);
    auto& l = proposals();
    ASSERT_EQ(l.secCount(), 2);
    EXPECT_EQ(l.sections()[0].act, 1);
    EXPECT_EQ(l.sections()[1].act, 3);
    // The section has act 3 while the item in it has act 5: a section groups items of several
    // acts.
    EXPECT_EQ(l.itemForIndexPath(1, 0)->act(), 5);
    EXPECT_TRUE(l.rowShowsOn(1, 0));
    // A row or section past the end gives null instead of reading out of range.
    EXPECT_EQ(l.itemForIndexPath(1, 1), nullptr);
    EXPECT_EQ(l.itemForIndexPath(3, 0), nullptr);
    const auto texts = l.rowTexts(*l.itemForIndexPath(1, 0));
    EXPECT_EQ(texts.oldText, (*wday->moves)[1]->ex->getName());
    EXPECT_EQ(texts.newText, otherEx(14)->getName());
    EXPECT_EQ(WkUpdateLogic::rowHeight(5), 100);
    EXPECT_EQ(WkUpdateLogic::rowHeight(4), 75);
}

TEST_F(WkUpdateLogicTest, NamesComeFromTheTitleOrFromSubtitleAndTitle) {
    // With one day the log's title renames the routine and the day keeps its own title. With two
    // days the subtitle names the routine and the title names the day, which makes two rows
    // instead of one.
    struct Case {
        int days;
        bool on;
        std::string name, dayTitle;
    } cases[] = {
        {1, true, "Logged title", "Day 1"},
        {1, false, "Mine", "Day 1"},
        {2, true, "Logged subtitle", "Logged title"},
        {2, false, "Mine", "Day 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + (c.on ? " on" : " off"));
        routine(c.days == 1 ? std::vector<std::vector<int>>{{1}}
                            : std::vector<std::vector<int>>{{1}, {1}});
        lday->title = "Logged title";
        lday->subtitle = "Logged subtitle";
        auto& l = proposals();
        ASSERT_EQ(l.rowCount(0), c.days == 1 ? 1 : 2);
        for (int r = 0; r < l.rowCount(0); ++r) l.setItemOn(0, r, c.on);
        l.applyChanges();
        ASSERT_TRUE(l.wkNew() && l.wdNew());
        EXPECT_EQ(l.wkNew()->name, c.name);
        EXPECT_EQ(l.wdNew()->title, c.dayTitle);
        EXPECT_EQ(l.wkNew()->days.size(), wk->days.size());
        // The new routine holds the new day itself, not a copy, so a change to one is seen through
        // the other.
        EXPECT_EQ(l.wkNew()->days[0], l.wdNew());
    }
}

TEST_F(WkUpdateLogicTest, AReplacedExerciseIsTakenOnlyWithItsItemOn) {
    struct Case {
        bool on;
        int perf;
    } cases[] = {{true, 0}, {false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + " perf " + std::to_string(c.perf));
        routine({{1, 1}});
        // Set before proposals() and applyChanges(), so that both work with the schedule type of
        // this case.
        wk->perfSchedType = c.perf;
        (*lday->moves)[0]->ex = otherEx(14);
        auto& l = proposals();
        setAct(5, c.on);
        l.applyChanges();
        const WMove& first = *(*l.wdNew()->moves)[0];
        const WMove& plan = *(*wday->moves)[0];
        EXPECT_EQ(first.ex->getIdn(), c.on ? 14 : plan.ex->getIdn());
        // The replacement changes the exercise but keeps the description of the planned move.
        EXPECT_EQ(first.descr, plan.descr);
        if (c.on) {
            // Without planned performance (type 0) the replaced move carries no sets; with type 1
            // it does.
            EXPECT_EQ(first.sets.has_value(), c.perf != 0);
        }
        EXPECT_EQ(l.wdNew()->moves->size(), 2u);
    }
}

TEST_F(WkUpdateLogicTest, UnperformedMovesAndAddedMovesFollowTheirItems) {
    routine({{1, 1, 1}});
    const auto plan = planIds();
    unperform(*(*lday->moves)[1]);
    const auto added1 = addLogged(14);
    const auto added2 = addLogged(22);
    auto& l = proposals();
    // Dropping the unperformed move on, the second added move off.
    for (int s = 0; s < l.secCount(); ++s)
        for (int r = 0; r < l.rowCount(s); ++r)
            if (l.itemForIndexPath(s, r)->mvLog() == added2.get()) l.setItemOn(s, r, false);
    l.applyChanges();
    // Plan moves 0 and 2 stay, the unperformed move 1 is dropped, and of the two additions just 14
    // is still switched on.
    EXPECT_EQ(exIds(*l.wdNew()), (std::vector<int>{plan[0], plan[2], 14}));
    EXPECT_FALSE((*l.wdNew()->moves)[2]->sets) << "no planned performance: no sets";

    // Refusing the removals brings move 1 back to its old place. The second applyChanges() starts
    // from the plan again, so 14 appears once, and the addition switched off earlier stays out.
    setAct(4, false);
    l.applyChanges();
    EXPECT_EQ(exIds(*l.wdNew()), (std::vector<int>{plan[0], plan[1], plan[2], 14}));
}

TEST_F(WkUpdateLogicTest, ASectionSwitchedOffAppliesNoneOfItsItems) {
    routine({{1, 1}});
    lday->title = "New";
    (*lday->moves)[0]->ex = otherEx(14);
    addLogged(22);
    auto& l = proposals();
    // The renaming is section 0; the replacement and the addition share section 1 as its rows 0
    // and 1.
    ASSERT_EQ(l.secCount(), 2);
    l.setSectionOn(1, false);
    EXPECT_FALSE(l.rowShowsOn(1, 0));
    // A row switched on again under a switched-off section still counts as off.
    l.setItemOn(1, 1, true);
    EXPECT_FALSE(l.rowShowsOn(1, 1));
    l.applyChanges();
    // The name section was left on, so its change goes through while the moves stay as planned.
    EXPECT_EQ(l.wkNew()->name, "New");
    EXPECT_EQ(exIds(*l.wdNew()), planIds());
}

TEST_F(WkUpdateLogicTest, SaveStoresOnlyTheAcceptedChangesAndKeepsUnfollowedPlannedMoves) {
    routine({{1, 1, 1}});
    const auto plan = planIds();
    // The log left out the middle move altogether and added one.
    lday->moves->erase(lday->moves->begin() + 1);
    addLogged(14);
    lday->title = "Renamed";
    auto& l = proposals();
    // Every change is refused, so the save below should leave the routine's content as it was.
    for (int s = 0; s < l.secCount(); ++s) l.setSectionOn(s, false);
    // The schedule is loaded first, so that it counts as fresh and the check after the save can
    // show that saving makes it stale.
    ctx.schLoadIfNeeded();
    ASSERT_FALSE(ctx.schStale());
    ASSERT_TRUE(l.save());
    auto stored = kv().routines().wkByIdn(wk->idn);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Mine");
    // The middle move is absent from the log, yet the plan keeps it: a planned move that was left
    // out altogether is not proposed for removal.
    EXPECT_EQ(exIds(*stored->days[0]), plan);
    EXPECT_EQ(exIds(*wday), plan);
    EXPECT_TRUE(ctx.schStale());

    // Commits a second routine and replaces wk, wday and lday. The ids in plan still hold, because
    // the same shape gives the same exercises.
    routine({{1, 1, 1}});
    lday->moves->erase(lday->moves->begin() + 1);
    addLogged(14);
    lday->title = "Renamed";
    auto& again = proposals();
    // Reads the list once before the save, so that the rise in the counter afterwards is due to
    // the save and not to a first read.
    kv().routines().wkList(ctx.routinesState.wkFilter);
    const auto listReads = kv().routines().wkListReads();
    ASSERT_TRUE(again.save());
    stored = kv().routines().wkByIdn(wk->idn);
    EXPECT_EQ(stored->name, "Renamed");
    // The left-out move keeps its place between its neighbours, and the accepted addition goes to
    // the end.
    EXPECT_EQ(exIds(*stored->days[0]), (std::vector<int>{plan[0], plan[1], plan[2], 14}));
    // The routine object passed in is brought up to date as well, not just the stored one.
    EXPECT_EQ(wk->name, "Renamed");
    // The routine list is read again.
    kv().routines().wkList(ctx.routinesState.wkFilter);
    EXPECT_GT(kv().routines().wkListReads(), listReads);
    ASSERT_TRUE(kv().routines().wkHdrByIdn(wk->idn));
    EXPECT_EQ(kv().routines().wkHdrByIdn(wk->idn)->name, "Renamed");
}

TEST_F(WkUpdateLogicTest, ARoutineThatIsNotTheUsersOwnIsNeverWritten) {
    routine({{1, 1}});
    (*lday->moves)[0]->ex = otherEx(14);
    auto& l = proposals();
    const int idn = wk->idn;
    // Id 0 stands for a routine that is not the user's own. It is set after the proposals exist,
    // so the check has to happen at the save itself.
    wk->idn = 0;
    EXPECT_FALSE(l.save());
    // The preview then gives a day with an empty move list, not a null day.
    EXPECT_TRUE(l.dayAsItWouldBecome()->moves->empty());
    wk->idn = idn;
    EXPECT_EQ(exIds(*kv().routines().wkByIdn(idn)->days[0]), planIds());
}

TEST_F(WkUpdateLogicTest, WithPlannedPerformanceTheNewDaysSupersetsAreAligned) {
    routine({{2, 3}});
    wk->perfSchedType = 1;
    for (const auto& m : *wday->moves) m->supset = 1;
    for (const auto& m : *lday->moves) m->supset = 1;
    // The logged set counts, 4 and 2, differ from each other and from the planned 2 and 3, so
    // equal counts in the result have to come from the alignment.
    perform(*(*lday->moves)[0], 4);
    perform(*(*lday->moves)[1], 2);
    auto& l = proposals();
    l.applyChanges();
    const auto& moves = *l.wdNew()->moves;
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_TRUE(moves[0]->sets && moves[1]->sets);
    EXPECT_EQ(moves[0]->sets->size(), moves[1]->sets->size());
    EXPECT_EQ(moves[0]->descr, moves[1]->descr);
}

TEST_F(WkUpdateLogicTest, ThePreviewFollowsTheSwitchesAndStoresNothing) {
    routine({{1, 1}});
    (*lday->moves)[1]->ex = otherEx(14);
    auto& l = proposals();
    // Keeps the pointer, so the last line can show that the same day object is still handed out
    // after the switches have moved.
    const auto before = l.dayAsItIs();
    EXPECT_EQ(exIds(*before), planIds());
    // The preview works without a call to applyChanges() and follows the switches as they stand at
    // that moment.
    EXPECT_EQ(exIds(*l.dayAsItWouldBecome()), (std::vector<int>{planIds()[0], 14}));
    setAct(5, false);
    EXPECT_EQ(exIds(*l.dayAsItWouldBecome()), planIds());
    setAct(5, true);
    l.dayAsItWouldBecome();
    // Read from the file again, right after a preview with the replacement on, to show that the
    // preview did not store it.
    EXPECT_EQ(exIds(*kv().routines().wkByIdn(wk->idn)->days[0]), planIds());
    EXPECT_EQ(l.dayAsItIs(), before);
}

}  // namespace
