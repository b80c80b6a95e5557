/*
 * Checks changes to the days, moves and supersets of a routine, and whether they reach the right
 * stored form. edit() commits a routine, opens it through the shared routines state and, in edit
 * mode, begins an edit copy; WkDayEditing then changes the workout held by the logic. Edits in
 * edit mode are read back from the copy with wkTmpByIdn, and commit carries them to the routine
 * that wkByIdn returns. In view mode there is no copy, so a change such as a move note goes
 * straight to the stored routine.
 */
#include "Classes/routines/WkDayEditing.h"

#include <gtest/gtest.h>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkEditSession.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A committed routine of the user's own, opened and in edit mode on its edit copy.
class WkDayEditingTest : public ::testing::Test {
  protected:
    WkDayEditingTest()
        : ctx(KV_BUNDLE_DIR), logic(ctx.context(), nullptr, {}), days(ctx.context(), logic) {
        kv().openUDbWithOptions(KVModel::OpenWkHeaders);
    }
    KVModel& kv() { return ctx.model(); }
    // Shape has one inner list for each day and one entry for each move, so {{1}, {1, 1}} gives
    // days of one and two moves. Answers null when the commit fails, which is why callers assert
    // the result first.
    std::shared_ptr<Workout> edit(const std::vector<std::vector<int>>& shape, bool editing = true) {
        auto stored = commitNewRoutine(kv(), "Mine", shape);
        if (!stored) return nullptr;
        // The workout under test is the one openRoutine leaves in the routines state, not the
        // object that was committed. Logic and state must share it, as exerciseEdited replaces the
        // one in the state.
        WkDetailsLogic::openRoutine(ctx.context(), stored->idn, false);
        auto wk = ctx.routinesState.workout;
        logic.setWorkout(wk);
        logic.setEditing(editing);
        // The copy has to exist before a day is changed, since the edits are also written to it
        // and copy() reads them from there.
        if (editing) WkEditSession(ctx.context()).begin(*wk);
        return wk;
    }
    // Reads the edit copy anew at each call, so a check made after an edit sees what was stored
    // and not the workout in memory.
    std::shared_ptr<Workout> copy() { return kv().routines().wkTmpByIdn(logic.workout()->idn); }
    static std::vector<std::string> titles(const Workout& wk) {
        std::vector<std::string> t;
        for (const auto& d : wk.days) t.push_back(d->title);
        return t;
    }

    // The order of these members matters: logic is built on the context and days on both, and C++
    // builds members in declaration order and destroys them in reverse.
    kvtest::TestScreenContext ctx;
    WkDetailsLogic logic;
    WkDayEditing days;
};

TEST_F(WkDayEditingTest, DeletingTheMiddleDayRenumbersTheThirdInTheCopy) {
    auto wk = edit({{1}, {1, 1}, {1, 1, 1}});
    ASSERT_TRUE(wk);
    ASSERT_TRUE(days.deleteDay(1));
    EXPECT_EQ(titles(*wk), (std::vector<std::string>{"Day 1", "Day 3"}));
    auto stored = copy();
    ASSERT_TRUE(stored);
    EXPECT_EQ(titles(*stored), (std::vector<std::string>{"Day 1", "Day 3"}));
    // Three moves show that the former third day now stands at index 1, with its own moves and not
    // those of the deleted day. Its title stays "Day 3".
    EXPECT_EQ(stored->days[1]->moves->size(), 3u);
    EXPECT_FALSE(days.deleteDay(5));
}

TEST_F(WkDayEditingTest, ADuplicatedDayHasNoUidUntilSave) {
    auto wk = edit({{1, 1}, {1}});
    ASSERT_TRUE(wk);
    ASSERT_TRUE(days.duplicateDay(0));
    ASSERT_EQ(wk->days.size(), 3u);
    // The duplicate goes to the end and carries uid 0 as a mark that it has not been stored as a
    // day of its own. Commit gives it a new uid, different from its source's, so logs and
    // schedules can tell the two apart.
    EXPECT_EQ(wk->days[2]->uid, 0);
    EXPECT_EQ(copy()->days.size(), 3u);
    EXPECT_EQ(copy()->days[2]->moves->size(), 2u);
    ASSERT_TRUE(WkEditSession(ctx.context()).commit(*wk));
    auto stored = kv().routines().wkByIdn(wk->idn);
    ASSERT_EQ(stored->days.size(), 3u);
    EXPECT_NE(stored->days[2]->uid, 0);
    EXPECT_NE(stored->days[2]->uid, stored->days[0]->uid);
}

TEST_F(WkDayEditingTest, MovingDaysStopsAtEitherEnd) {
    auto wk = edit({{1}, {1}, {1}});
    ASSERT_TRUE(wk);
    // The second argument is the step: -1 is up, 1 is down. A step past either end answers false
    // and leaves the order as it was.
    EXPECT_FALSE(days.moveDay(0, -1));
    EXPECT_FALSE(days.moveDay(2, 1));
    EXPECT_EQ(titles(*wk), (std::vector<std::string>{"Day 1", "Day 2", "Day 3"}));
    ASSERT_TRUE(days.moveDay(0, 1));
    EXPECT_EQ(titles(*wk), (std::vector<std::string>{"Day 2", "Day 1", "Day 3"}));
    EXPECT_EQ(titles(*copy()), titles(*wk));
    ASSERT_TRUE(days.addDay());
    EXPECT_EQ(copy()->days.size(), 4u);
}

TEST(WkDayEditingMenus, TheViewMenuShiftsWithoutLogging) {
    using Choice = WkDayEditing::DayChoice;
    // Without logging the Log entry is missing and the others move up by one: index 1 is Email
    // with logging, and Email is index 0 without. An index past the last entry answers None.
    const struct {
        bool canLog;
        int index;
        Choice choice;
    } cases[] = {
        {true, 0, Choice::Log},      {true, 1, Choice::Email},    {true, 4, Choice::History},
        {true, 5, Choice::None},     {false, 0, Choice::Email},   {false, 1, Choice::ToggleMuscles},
        {false, 2, Choice::BodyMap}, {false, 3, Choice::History}, {false, 4, Choice::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WkDayEditing::viewMenuChoice(c.index, c.canLog), c.choice)
            << c.canLog << " " << c.index;
    EXPECT_EQ(WkDayEditing::viewMenuKeys(false, true).front(), "wkDoEmail");
    EXPECT_EQ(WkDayEditing::viewMenuKeys(true, true)[2], "wkMssHide");
    EXPECT_EQ(WkDayEditing::editMenuChoice(3), Choice::MoveDown);
    EXPECT_EQ(WkDayEditing::editMenuKeys(false)[4], "wkMssShow");
}

TEST_F(WkDayEditingTest, TheDaysHistoryIsNewestFirst) {
    auto wk = edit({{1}, {1}}, false);
    ASSERT_TRUE(wk);
    EXPECT_TRUE(days.logDatesNewestFirst(0).empty());
    const int uid = wk->days[1]->uid;
    // Days 10, 30 and 20 are inserted out of order, so neither insertion order nor its reverse
    // would give the expected 30, 20, 10.
    const std::vector<fnd::AbsTime> dates{86400.0 * 10, 86400.0 * 30, 86400.0 * 20};
    for (fnd::AbsTime date : dates)
        ASSERT_TRUE(kv().sqlExecStatement("INSERT INTO wklog (dt, wduid) VALUES (" +
                                          std::to_string(toDbTime(date)) + ", " +
                                          std::to_string(uid) + ")"));
    EXPECT_EQ(days.logDatesNewestFirst(1),
              (std::vector<fnd::AbsTime>{dates[1], dates[2], dates[0]}));
}

TEST_F(WkDayEditingTest, AMoveNoteInViewModeReachesEverySupersetMemberInTheStoredRoutine) {
    auto stored = commitNewRoutine(kv(), "Supersets", {{1, 1, 1}});
    ASSERT_TRUE(stored);
    // A superset of the first two moves, stored as the screen saves it.
    auto& moves = *stored->days[0]->moves;
    // A superset header is a move without an exercise whose supset is minus the number of moves it
    // covers: -2 takes in the two that follow it.
    auto header = std::make_shared<WMove>(0, 0, nullptr);
    header->supset = -2;
    moves.insert(moves.begin(), header);
    stored->applySupsetHeaders();
    // Begin makes the edit copy from this workout and commit stores it. The && keeps commit from
    // running when begin has failed.
    ASSERT_TRUE(kv().routines().wkTmpBegin(*stored) && kv().routines().wkTmpCommit(*stored));
    WkDetailsLogic::openRoutine(ctx.context(), stored->idn, false);
    logic.setWorkout(ctx.routinesState.workout);
    logic.setEditing(false);

    // Index 1 lies within the superset, so its note belongs to the entry at index 0.
    const int noteInd = days.noteMoveInd(0, 1);
    EXPECT_EQ(noteInd, 0);
    ASSERT_TRUE(days.setMoveNote(0, noteInd, "Together"));
    auto again = kv().routines().wkByIdn(stored->idn);
    // The stored day has three moves, without an entry for the header. Indexes 0 and 1 are
    // therefore the two members, and index 2 is the move outside, which keeps its own text.
    ASSERT_EQ(again->days[0]->moves->size(), 3u);
    EXPECT_EQ(again->days[0]->moves->at(0)->descr, "Together");
    EXPECT_EQ(again->days[0]->moves->at(1)->descr, "Together");
    EXPECT_EQ(again->days[0]->moves->at(2)->descr, "move 3");
}

TEST_F(WkDayEditingTest, SupersetSizeStaysBetweenTwoAndThirtyAndItsPlaceMovesTheWhole) {
    auto wk = edit({{1, 1, 1}});
    ASSERT_TRUE(wk);
    ASSERT_TRUE(days.addSuperset(0));
    // A reference to the day's own list: the later checks rely on the calls changing that list in
    // place.
    auto& moves = *wk->days[0]->moves;
    ASSERT_EQ(moves.size(), 4u);
    // The new superset's header is appended after the three moves, at index 3, with the smallest
    // size of two.
    const int h = 3;
    // Argument 0 asks for a smaller superset and 2 for a larger one. At -2 and at -30 the request
    // is refused.
    EXPECT_FALSE(days.resizeSuperset(0, h, 0));
    EXPECT_EQ(moves[h]->supset, -2);
    moves[h]->supset = -30;
    EXPECT_FALSE(days.resizeSuperset(0, h, 2));
    moves[h]->supset = -2;

    // Up one place: the header goes before the last move, which becomes its member.
    ASSERT_TRUE(days.moveSuperset(0, h, -1));
    EXPECT_EQ(moves[2]->supset, -2);
    EXPECT_EQ(moves[2]->ex, nullptr);
    auto stored = copy();
    ASSERT_EQ(stored->days[0]->moves->size(), 4u);
    EXPECT_EQ(stored->days[0]->moves->at(2)->ex, nullptr);
    EXPECT_EQ(stored->days[0]->moves->at(2)->supset, -2);
    // Numbers follow the position, starting at 1, and the header is counted too, so a move of the
    // superset renumbers the entries it passes.
    for (size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(moves[i]->num, static_cast<int>(i) + 1);
}

TEST_F(WkDayEditingTest, AfterTheExerciseEditorEveryMoveOfTheExerciseTakesTheEditedRecord) {
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "viewing");
        auto wk = edit({{1, 1}, {1}}, editing);
        ASSERT_TRUE(wk);
        auto ex = kv().exercises().exByIdn((*wk->days[1]->moves)[0]->ex->getIdn(), false);
        (*wk->days[0]->moves)[1]->ex = ex;
        // Stores day 0 with its second move now on the exercise of day 1. The editing flag picks
        // the edit copy or the stored routine, so both have the shared exercise before the edit.
        ASSERT_TRUE(kv().routines().wkReplaceDayInd(*wk, editing, 0));
        ex->name = "Renamed by the editor";
        auto fresh = days.exerciseEdited(ex);
        ASSERT_TRUE(fresh);
        // The edit answers with a newly loaded workout, which also takes the old one's place in
        // the routines state. Pointers into the old workout no longer show what the screen has.
        EXPECT_NE(fresh, wk);
        EXPECT_EQ(ctx.routinesState.workout, fresh);
        int renamed = 0;
        for (const auto& day : fresh->days)
            for (const auto& m : *day->moves)
                if (m->ex && m->ex->getName() == "Renamed by the editor") ++renamed;
        // The second move of the first day and the single move of the second share the exercise;
        // the first day's first move uses another and must keep its name.
        EXPECT_EQ(renamed, 2);
    }
}

}  // namespace
