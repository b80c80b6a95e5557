/*
 * Drives the logic behind the routine list without its screen and checks rows, filter, header
 * height, date labels, colours, deletion and selection. The fixture opens a database in a test
 * context, and the logic shares two things with that context: the model that holds the routines
 * and routinesState, whose wkFilter the logic writes and the tests read back. Routines are
 * committed straight to the model, so a test calls reloadData() before it looks for their rows.
 * Calls to other screens are not carried out here but looked up by name in the context's record of
 * calls.
 */
#include "Classes/routines/WorkoutsLogic.h"

#include <gtest/gtest.h>

#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/DateFormatter.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class WorkoutsLogicTest : public ::testing::Test {
  protected:
    // Subclasses pass other options to run the same logic on another user file or colour scheme.
    // The flags false and true make the ordinary list; the pick list in the tests below is built
    // with true and false.
    explicit WorkoutsLogicTest(kvtest::TestScreenContext::Options options = {})
        : ctx(KV_BUNDLE_DIR, options), logic(ctx.context(), false, true) {
        // The body runs after ctx and logic are both built, so the headers are opened and the
        // filter cleared only after the logic's constructor. Tests that read rows therefore load
        // them first, through reloadData(), filterValue() or switchView().
        ctx.model().openUDbWithOptions(KVModel::OpenWkHeaders);
        ctx.routinesState.wkFilter = kCleared;
    }

    // -1 stands for no choice, since 0 is a valid value (dif 0 in the cases below). extype is not
    // named here and so takes its default.
    static constexpr KVWkFilter kCleared{.split = -1, .equip = -1, .dif = -1};

    // Searches the rows as they are now and gives -1 for a routine that is not listed, so it also
    // serves to prove that a deleted row is gone. A row number found earlier is out of date after
    // a reload.
    int rowOf(int idn) {
        for (int r = 0; r < logic.rowCount(); ++r)
            if (logic.routineAt(r).idn == idn) return r;
        return -1;
    }

    // The order counts: logic is built from ctx.context(), so ctx has to be constructed first and
    // destroyed last.
    kvtest::TestScreenContext ctx;
    WorkoutsLogic logic;
};

TEST_F(WorkoutsLogicTest, SegmentsMapOntoTheFilter) {
    const struct {
        // The first four numbers are the chosen segments, -1 for none. A split segment is stored
        // one higher, equipment and difficulty as they are, and the type goes through a table:
        // type 0, split 1, equipment 2, difficulty 0 becomes extype 2, split 2, equip 2, dif 0.
        int type, split, equip, dif;
        KVWkFilter expected;
    } cases[] = {
        {-1, -1, -1, -1, {.split = -1, .equip = -1, .dif = -1, .extype = 0}},
        {0, 1, 2, 0, {.split = 2, .equip = 2, .dif = 0, .extype = 2}},
        // Equipment only counts for any type or weights, even when it was chosen.
        {1, -1, 1, -1, {.split = -1, .equip = -1, .dif = -1, .extype = 4}},
        // Stretching keeps split and difficulty: the criteria combine.
        {2, 3, 0, 2, {.split = 4, .equip = -1, .dif = 2, .extype = 3}},
        {3, -1, -1, 1, {.split = -1, .equip = -1, .dif = 1, .extype = 5}},
        {-1, 0, 1, -1, {.split = 1, .equip = 1, .dif = -1, .extype = 0}},
    };
    for (const auto& c : cases) {
        // The cases run on one logic object, so each must overwrite what the case before it left
        // in the filter.
        logic.filterValue(c.type, c.split, c.equip, c.dif);
        const KVWkFilter& f = ctx.routinesState.wkFilter;
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.split));
        EXPECT_EQ(f.extype, c.expected.extype);
        EXPECT_EQ(f.split, c.expected.split);
        EXPECT_EQ(f.equip, c.expected.equip);
        EXPECT_EQ(f.dif, c.expected.dif);
        // Holds for no type (-1) and for type 0, the same two for which the expected filter keeps
        // the equipment.
        EXPECT_EQ(logic.equipEnabled(), c.type <= 0);
        // The rows are those of the new filter already.
        EXPECT_FALSE(logic.reloadIfNeeded());
    }
}

TEST_F(WorkoutsLogicTest, ClearingKeepsMyRoutinesAndMineWithoutCustomRoutinesIsEmpty) {
    logic.switchView(1);
    logic.filterValue(0, 1, 1, 1);
    // Clearing resets the four criteria but leaves allCustom, which view 1 had set; otherwise the
    // list would jump from the user's own routines to all of them.
    logic.filterClear();
    const KVWkFilter& f = ctx.routinesState.wkFilter;
    EXPECT_TRUE(f.allCustom);
    EXPECT_EQ(f.split, -1);
    EXPECT_EQ(f.equip, -1);
    EXPECT_EQ(f.dif, -1);
    EXPECT_EQ(f.extype, 0);
    EXPECT_EQ(logic.rowCount(), 0);
    EXPECT_EQ(logic.switchIndex(), 1);
    logic.switchView(2);
    EXPECT_EQ(logic.switchIndex(), 2);
    EXPECT_GT(logic.rowCount(), 0);
    // Index 0 is not a filter of this list: it asks for the favourites to be shown in the same
    // view.
    logic.switchView(0);
    EXPECT_TRUE(ctx.called("showFavoriteWorkoutsInSameView"));
}

TEST_F(WorkoutsLogicTest, HeaderHeightByExpansionAndNoneUnfiltered) {
    EXPECT_EQ(logic.headerHeight(), 65);
    logic.toggleExpanded();
    EXPECT_EQ(logic.headerHeight(), 185);
    WorkoutsLogic pick(ctx.context(), true, false);
    EXPECT_EQ(pick.headerHeight(), 0);
}

TEST_F(WorkoutsLogicTest, DateLabelByYear) {
    // The quoted letters are printed as they stand, so the first character of a label tells which
    // of the two patterns made it: Y with the year, S without.
    logic.setDateFormats("'Y' yyyy-MM-dd", "'S' MM-dd");
    const fnd::AbsTime today = ctx.model().tdDate() + 12 * 3600;
    const struct {
        // 400 days is longer than a leap year, so that time falls in an earlier year whatever day
        // the test runs. Time 0 means no date; its empty prefix matches anything, and the check
        // for an empty label is what tests it.
        fnd::AbsTime t;
        std::string prefix;
    } cases[] = {{0, ""}, {today, "S "}, {today - 400 * 86400.0, "Y "}};
    for (const auto& c : cases) {
        const std::string label = logic.dateLabel(c.t);
        EXPECT_EQ(label.substr(0, c.prefix.size()), c.prefix) << label;
        EXPECT_EQ(label.empty(), c.t == 0);
    }
    EXPECT_EQ(logic.dateLabel(today), fnd::DateFormatter::withPattern("'S' MM-dd").format(today));
}

TEST_F(WorkoutsLogicTest, RowsShowNameDescriptionAndColours) {
    auto mine = commitNewRoutine(ctx.model(), "Mine", {{1}});
    logic.reloadData();
    const int own = rowOf(mine->idn);
    ASSERT_GE(own, 0);
    EXPECT_EQ(logic.nameOf(own), "Mine");
    EXPECT_FALSE(logic.descriptionOf(own).empty());
    EXPECT_EQ(logic.nameColor(own), ctx.theme().clrBlueText);
    // Takes row 0, or row 1 when the own routine sits in row 0, so it needs at least two rows and
    // no other custom routine among them.
    const int builtIn = own == 0 ? 1 : 0;
    EXPECT_EQ(logic.nameColor(builtIn), ctx.theme().clrText);
    EXPECT_EQ(logic.rowBackground(1), ctx.theme().clrTblBgnd);
}

TEST_F(WorkoutsLogicTest, DeletingAnOwnRoutineMarksTheSchedule) {
    auto mine = commitNewRoutine(ctx.model(), "Mine", {{1}});
    logic.reloadData();
    const int own = rowOf(mine->idn);
    const int builtIn = own == 0 ? 1 : 0;
    EXPECT_FALSE(logic.canDelete(builtIn));
    ASSERT_TRUE(logic.canDelete(own));
    const int rows = logic.rowCount();
    // The schedule is loaded first so that it is known to be fresh; only then does a stale
    // schedule after deleteRow() prove that the deletion marked it.
    ctx.schLoadIfNeeded();
    ASSERT_FALSE(ctx.schStale());
    ASSERT_TRUE(logic.deleteRow(own));
    EXPECT_EQ(logic.rowCount(), rows - 1);
    EXPECT_EQ(rowOf(mine->idn), -1);
    EXPECT_TRUE(ctx.schStale());
}

TEST_F(WorkoutsLogicTest, ARenamedRoutineTakesItsSortedPlaceAfterTheListWasDropped) {
    auto mine = commitNewRoutine(ctx.model(), "AAA first", {{1}});
    logic.reloadData();
    EXPECT_EQ(rowOf(mine->idn), 0);
    // Changing the name in the loaded header alone does not make the list reload. The SQL
    // statement run through the model does, and the routine then moves from the first row to the
    // last.
    ctx.model().routines().wkHdrByIdn(mine->idn)->name = "zzz last";
    EXPECT_FALSE(logic.reloadIfNeeded());
    ASSERT_TRUE(ctx.model().sqlExecStatement("UPDATE workout SET name='zzz last' WHERE id=" +
                                             std::to_string(mine->idn)));
    EXPECT_TRUE(logic.reloadIfNeeded());
    EXPECT_EQ(rowOf(mine->idn), logic.rowCount() - 1);
}

TEST_F(WorkoutsLogicTest, SelectingOpensTheRoutine) {
    logic.reloadData();
    logic.select(0);
    const auto calls = ctx.callsNamed("showWorkoutDetailsForIdn");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<std::string>{std::to_string(logic.routineAt(0).idn), "0", "0"}));
}

TEST_F(WorkoutsLogicTest, PickModeListsExactlyTheGroupsRoutines) {
    auto mine = commitNewRoutine(ctx.model(), "Mine", {{1}});
    commitNewRoutine(ctx.model(), "Not a favourite", {{1}});
    ctx.model().favourites().wkFavGrpLoad();
    ASSERT_TRUE(ctx.model().favourites().wkAddToFavorites(mine->idn, 0));
    // The group has to be set before the pick list is built, because its rows are there right
    // after construction: reloadIfNeeded() finds nothing to do and one row is listed.
    ctx.routinesState.wkFavGrpIdn = 0;
    WorkoutsLogic pick(ctx.context(), true, false);
    EXPECT_FALSE(pick.reloadIfNeeded());
    ASSERT_EQ(pick.rowCount(), 1);
    EXPECT_EQ(pick.nameOf(0), "Mine");
}

class WorkoutsLogicFriendTest : public WorkoutsLogicTest {
  protected:
    WorkoutsLogicFriendTest() : WorkoutsLogicTest({.fileId = WorkoutsLogic::kFriendFileId}) {}
};

TEST_F(WorkoutsLogicFriendTest, NothingIsDeletedInTheFriendsFile) {
    // The routine is a custom one, which could be deleted in the user's own file, so the refusal
    // comes from the file and not from the routine.
    auto mine = commitNewRoutine(ctx.model(), "Theirs", {{1}});
    logic.reloadData();
    EXPECT_FALSE(logic.canDelete(rowOf(mine->idn)));
    EXPECT_FALSE(logic.deleteRow(rowOf(mine->idn)));
}

class WorkoutsLogicDarkTest : public WorkoutsLogicTest {
  protected:
    WorkoutsLogicDarkTest() : WorkoutsLogicTest({.scheme = 3}) {}
};

TEST_F(WorkoutsLogicDarkTest, DarkRowsAlternate) {
    logic.reloadData();
    // In this scheme even and odd rows have different colours, while the default scheme gives row
    // 1 the plain table background.
    EXPECT_EQ(logic.rowBackground(0), ctx.theme().clrRowDark);
    EXPECT_EQ(logic.rowBackground(1), ctx.theme().clrRowLight);
}

}  // namespace
