/*
 * Drives the list of favourites groups through editing and picking, and checks what reaches the
 * store and the context. Tests store their data first and call resetData() to fill the rows:
 * section 0 has the fixed groups, section 1 the user's own. Edits made after setEditing(true)
 * change the logic's own list until leaveEditing() stores them or cancelEditing() drops them. One
 * template serves exercises and routines through its side type, and the last test needs no
 * database, only the keyboard arithmetic.
 */
#include "Classes/routines/FavGroupsLogic.h"

#include <gtest/gtest.h>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/WkFavSide.h"
#include "Platform/foundation/Bundle.h"
#include "tests/routines/FavFixture.h"

namespace {

class FavGroupsLogicTest : public FavFixture {
  protected:
    int builtIn(int rank) {
        return kv().sqlInt(
            "SELECT id FROM exercise WHERE id>0 ORDER BY id LIMIT 1 OFFSET " + std::to_string(rank),
            0);
    }
    // Reads the store's loaded list, not the table, with group 0 at index 0.
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        for (const auto& g : kv().favourites().exFavGroups()) names.push_back(g->name);
        return names;
    }
};

TEST_F(FavGroupsLogicTest, SectionZeroHoldsGroupZeroAndTheCustomExercisesWithTheirCount) {
    // Saved before resetData(), so that the custom row's count includes it.
    customExercise("My press");
    exGroups({{1, "Arms"}, {2, "Legs"}});
    FavGroupsLogic<ExFavSide> logic(ctx.context(), false, false);
    logic.resetData();
    ASSERT_EQ(logic.rows(0), 2);
    EXPECT_EQ(logic.group({0, 0})->idn, 0);
    // The id -1 stands for all custom items; it is not among the store's groups.
    EXPECT_EQ(logic.group({0, 1})->idn, -1);
    EXPECT_EQ(logic.group({0, 1})->name, fnd::Bundle::main().localizedString("exAllCustExs"));
    EXPECT_EQ(logic.group({0, 1})->exCount, 1);
    EXPECT_EQ(ids(logic.userGroups()), (std::vector<int>{1, 2}));
    // Two user groups fill rows 0 and 1, and a path past the end gives null.
    EXPECT_EQ(logic.group({1, 2}), nullptr);
}

TEST_F(FavGroupsLogicTest, OnlyUserGroupsMoveOrDeleteAndNeverIntoSectionZero) {
    customExercise("My press");
    exGroups({{1, "Arms"}, {2, "Legs"}});
    FavGroupsLogic<ExFavSide> logic(ctx.context(), false, false);
    logic.resetData();
    struct Case {
        ui::IndexPath path;
        bool movable;
    };
    // Both rows of section 0 are fixed, and a row past the end of section 1 is refused as well.
    for (const Case& c :
         {Case{{0, 0}, false}, Case{{0, 1}, false}, Case{{1, 0}, true}, Case{{1, 5}, false}}) {
        EXPECT_EQ(logic.canMove(c.path), c.movable) << c.path.section << "," << c.path.row;
        EXPECT_EQ(logic.canDelete(c.path), c.movable) << c.path.section << "," << c.path.row;
    }
    const ui::IndexPath from{1, 1};
    // A drop aimed at section 0 is answered with the row's own path, so the row stays where it
    // was.
    EXPECT_EQ(logic.targetForMove(from, {0, 0}), from);
    EXPECT_EQ(logic.targetForMove(from, {1, 0}), (ui::IndexPath{1, 0}));
    // Deleting while picking: routine groups only.
    EXPECT_FALSE((FavGroupsLogic<ExFavSide>(ctx.context(), true, false).canDelete({1, 0})));
    wkGroups({{1, "Home"}});
    // The second argument turns picking on; here a routine group can be deleted where an exercise
    // group cannot.
    FavGroupsLogic<WkFavSide> picking(ctx.context(), true, false);
    picking.resetData();
    EXPECT_TRUE(picking.canDelete({1, 0}));
}

TEST_F(FavGroupsLogicTest, DeletingAGroupDropsItsLinksAndKeepsItemsOfOtherGroups) {
    exGroups({{1, "Arms"}, {3, "Back"}});
    const int both = builtIn(0), only = builtIn(1);
    exLinks(both, {{1, -1}, {3, -1}});
    exLinks(only, {{3, -1}});
    FavGroupsLogic<ExFavSide> logic(ctx.context(), false, false);
    logic.resetData();
    logic.setEditing(true);
    // Row 1 of section 1 is Back, group 3. It leaves the logic's list at once; the store and the
    // links are checked after leaveEditing().
    ASSERT_TRUE(logic.commitDelete({1, 1}));
    EXPECT_EQ(ids(logic.userGroups()), (std::vector<int>{1}));
    logic.leaveEditing();
    EXPECT_EQ(ids(kv().favourites().exFavGroups()), (std::vector<int>{0, 1}));
    EXPECT_EQ(ids(logic.userGroups()), (std::vector<int>{1}));
    EXPECT_TRUE(exMembers(3).empty());
    EXPECT_EQ(exMembers(1), (std::vector<int>{both}));
    EXPECT_FALSE(kv().favourites().exIsFavorite(only, 3));
    // The exercise in both groups keeps its link to Arms, while the other had only Back and is no
    // longer a favourite.
    EXPECT_EQ(kv().favourites().exCountFavs(), 1);
}

TEST_F(FavGroupsLogicTest, ReorderingStoresOrderNumbersFromZeroWithGroupZeroFirst) {
    exGroups({{1, "Arms"}, {2, "Legs"}, {5, "Core"}});
    FavGroupsLogic<ExFavSide> logic(ctx.context(), false, false);
    logic.resetData();
    logic.setEditing(true);
    // Arms, Legs, Core becomes Core, Arms, Legs. Group 0 leads the list but takes no number from
    // the user's groups, so Core is stored with 0, Arms with 1 and Legs with 2.
    logic.move({1, 2}, {1, 0});
    logic.leaveEditing();
    EXPECT_EQ(ids(kv().favourites().exFavGroups()), (std::vector<int>{0, 5, 1, 2}));
    for (int id : {5, 1, 2})
        EXPECT_EQ(kv().sqlInt("SELECT ordno FROM exfavgrp WHERE id=" + std::to_string(id), -1),
                  id == 5   ? 0
                  : id == 1 ? 1
                            : 2);
}

TEST_F(FavGroupsLogicTest, ARenameIsStoredOnSaveAndDroppedOnBack) {
    exGroups({{1, "Arms"}, {2, "Legs"}});
    // The name of group 0 is not set by the test, so it is read before the edits and expected
    // unchanged.
    const std::string unsorted = storedNames()[0];
    {
        FavGroupsLogic<ExFavSide> logic(ctx.context(), false, false);
        logic.resetData();
        logic.setEditing(true);
        // group() hands out the object being edited, so assigning its name is the whole edit.
        logic.group({1, 0})->name = "Shoulders";
        logic.cancelEditing();
        EXPECT_EQ(storedNames(), (std::vector<std::string>{unsorted, "Arms", "Legs"}));
        // The table is checked besides the store's list, as the two could differ.
        EXPECT_EQ(kv().sqlInt("SELECT COUNT(*) FROM exfavgrp WHERE name='Arms'", 0), 1);
    }
    FavGroupsLogic<ExFavSide> logic(ctx.context(), false, false);
    logic.resetData();
    logic.setEditing(true);
    logic.group({1, 0})->name = "Shoulders";
    logic.leaveEditing();
    EXPECT_EQ(storedNames(), (std::vector<std::string>{unsorted, "Shoulders", "Legs"}));
}

TEST_F(FavGroupsLogicTest, PickingTheCustomGroupListsEveryCustomItemByName) {
    // Saved in reverse order of name, so the expected order has to come from sorting.
    customExercise("Zercher squat");
    customExercise("Arnold press");
    FavGroupsLogic<ExFavSide> exercises(ctx.context(), true, false);
    exercises.resetData();
    exercises.pickGroup({0, 1});
    EXPECT_EQ(ctx.routinesState.exFavGrpIdn, -1);
    ASSERT_TRUE(ctx.exHeaders());
    ASSERT_EQ(ctx.exHeaders()->size(), 2u);
    EXPECT_EQ((*ctx.exHeaders())[0]->name, "Arnold press");
    EXPECT_EQ((*ctx.exHeaders())[1]->name, "Zercher squat");

    customRoutine(-1, "Home day");
    customRoutine(-2, "Gym day");
    // The custom routines have a split of 1, so this filter would hide them if it were applied.
    // The pick must list both and leave the filter as it was.
    ctx.routinesState.wkFilter.split = 2;
    FavGroupsLogic<WkFavSide> routines(ctx.context(), true, false);
    routines.resetData();
    ASSERT_EQ(routines.rows(0), 2);
    routines.pickGroup({0, 1});
    EXPECT_EQ(ctx.routinesState.wkFavGrpIdn, -1);
    EXPECT_EQ(ids(FavLibrary<WkFavSide>(ctx.context()).items(ctx.routinesState.wkFavGrpIdn)),
              (std::vector<int>{-2, -1}));
    EXPECT_EQ(ctx.routinesState.wkFilter.split, 2);
}

TEST(FavGroupsKeyboard, TheEditedRowIsLiftedAboveTheKeyboard) {
    struct Case {
        double keyboard, origH;
        int row;
        double offset;
        bool atOrigY;
        bool moveUp;
        // Empty means the scroll position is left alone, which is not the same as scrolling to 0.
        std::optional<double> scrollTo;
    };
    // d = keyboard - origH + trunc((row + 4) x 44 - offset)
    const Case cases[] = {
        {216, 372, 5, 0, true, true, 240},    // d = 240: raise and scroll
        {216, 372, 5, 0, false, false, 240},  // already raised: scroll only
        {216, 372, 0, 40, true, false, {}},   // d = -20: nothing
        {216, 372, 0, 100, true, false, 20},  // d = -80: scroll back to 20
        {216, 500, 0, 0, true, false, {}},    // d = -108, offset + d below 1: nothing
    };
    // In the first case d = 216 - 372 + 9 x 44 = 240, and the table scrolls to offset + d. The
    // third and fourth cases both have offset + d = 20, but only the larger overshoot, -80 against
    // -20, scrolls back. Raising also depends on the table still being at its original place.
    for (const Case& c : cases) {
        const auto lift = FavGroupsLogic<ExFavSide>::keyboardLift(c.keyboard, c.origH, c.row, 44,
                                                                  c.offset, c.atOrigY);
        EXPECT_EQ(lift.moveUp, c.moveUp) << c.row << " " << c.offset;
        EXPECT_EQ(lift.contentOffset, c.scrollTo) << c.row << " " << c.offset;
    }
}

}  // namespace
