/*
 * Checks the logic behind a screen that lists the favourites of one group, mostly on the exercise
 * side. Each test writes groups and links through the fixture, then `shown` puts the group number
 * into the shared routines state and builds a logic on it, so the data must be stored before that
 * call. A reordering first changes the logic's own table; the shared header list and the stored
 * positions follow when editing is left.
 */
#include "Classes/routines/FavItemsLogic.h"

#include <gtest/gtest.h>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/FavLibrary.h"
#include "Classes/routines/WkFavSide.h"
#include "Platform/foundation/Bundle.h"
#include "tests/routines/FavFixture.h"

namespace {

class FavItemsLogicTest : public FavFixture {
  protected:
    // The rank counts from 0 and ids ascend, so different ranks give different exercises, as long
    // as the template has that many.
    int builtIn(int rank) {
        return kv().sqlInt(
            "SELECT id FROM exercise WHERE id>0 ORDER BY id LIMIT 1 OFFSET " + std::to_string(rank),
            0);
    }
    FavItemsLogic<ExFavSide> shown(int groupIdn) {
        ctx.routinesState.exFavGrpIdn = groupIdn;
        FavItemsLogic<ExFavSide> logic(ctx.context());
        logic.resetData();
        return logic;
    }
};

TEST_F(FavItemsLogicTest, AMoveAndSaveRewritesPositionsFromZeroInTheNewOrder) {
    exGroups({{1, "Arms"}});
    const int a = builtIn(0), b = builtIn(1), c = builtIn(2);
    // Each pair is a group and a position. Positions 3, 1 and 2 differ from the order of ids, so
    // b, c, a can only come from sorting by position.
    exLinks(a, {{1, 3}});
    exLinks(b, {{1, 1}});
    exLinks(c, {{1, 2}});
    auto logic = shown(1);
    EXPECT_EQ(ids(logic.table()), (std::vector<int>{b, c, a}));
    logic.setEditing(true);
    // Takes row 2, which is a, to row 0: b, c, a becomes a, b, c.
    logic.move(2, 0);
    EXPECT_EQ(ids(logic.table()), (std::vector<int>{a, b, c}));
    // Until saved, the shared list keeps the stored order.
    EXPECT_EQ(ids(ctx.exHeaders()), (std::vector<int>{b, c, a}));
    logic.leaveEditing();
    EXPECT_EQ(exMembers(1), (std::vector<int>{a, b, c}));
    // The stored 3, 1 and 2 are not shuffled among the rows but replaced by the new row numbers.
    EXPECT_EQ(exPositions(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ids(logic.table()), (std::vector<int>{a, b, c}));
}

TEST_F(FavItemsLogicTest, ARemovedItemLeavesOnlyThisGroup) {
    exGroups({{1, "Arms"}, {2, "Legs"}});
    const int a = builtIn(0), b = builtIn(1);
    exLinks(a, {{1, -1}, {2, -1}});
    exLinks(b, {{1, -1}});
    auto logic = shown(1);
    logic.setEditing(true);
    ASSERT_TRUE(logic.commitDelete(0));
    // After the first delete one row is left, so row 5 is past the end and must be refused without
    // a change.
    EXPECT_FALSE(logic.commitDelete(5));
    logic.leaveEditing();
    EXPECT_EQ(exMembers(1), (std::vector<int>{b}));
    EXPECT_EQ(exMembers(2), (std::vector<int>{a}));
    EXPECT_TRUE(kv().favourites().exIsFavorite(a, 2));
    EXPECT_EQ(ids(logic.table()), (std::vector<int>{b}));
}

TEST_F(FavItemsLogicTest, TheCustomGroupListsEveryCustomExerciseAndCannotBeEdited) {
    const int squat = customExercise("Zercher squat");
    const int press = customExercise("Arnold press");
    auto logic = shown(-1);
    EXPECT_EQ(ids(logic.table()), (std::vector<int>{press, squat}));
    EXPECT_EQ(logic.title(), fnd::Bundle::main().localizedString("exCustExs"));
    EXPECT_FALSE(logic.canEdit());
    // For this group the request to edit is ignored, so even a delete of the existing row 0 is
    // refused and both rows stay.
    logic.setEditing(true);
    EXPECT_FALSE(logic.editing());
    EXPECT_FALSE(logic.commitDelete(0));
    EXPECT_EQ(logic.rows(), 2);
}

TEST_F(FavItemsLogicTest, TitlesByGroupAndSide) {
    const std::string favs = fnd::Bundle::main().localizedString("exFavExs");
    // Group zero carries the general title while no user group exists. Once there is one, it takes
    // the name of the first stored group. Group 7 is not stored and falls back to the general
    // title.
    EXPECT_EQ(shown(0).title(), favs);
    exGroups({{1, "Arms"}});
    EXPECT_EQ(shown(0).title(), kv().favourites().exFavGroups()[0]->name);
    EXPECT_EQ(shown(1).title(), "Arms");
    EXPECT_EQ(shown(7).title(), favs);
    ctx.routinesState.wkFavGrpIdn = 0;
    EXPECT_EQ(FavItemsLogic<WkFavSide>(ctx.context()).title(),
              fnd::Bundle::main().localizedString("wkFavWks"));
}

TEST_F(FavItemsLogicTest, FiltersChangedElsewhereAreRestored) {
    auto& state = ctx.exlibState;
    // This is the state the logic has to remember, so it is set before `shown`. The first check
    // finds nothing changed; after both values are altered, the second puts back the pointer and
    // the 2, and the third has nothing left to do.
    state.exCurFilter = &state.exWgtFilter;
    state.exWgtFilter.maxDif = 2;
    auto logic = shown(0);
    EXPECT_FALSE(logic.applyCachedFilterIfNeeded());
    state.exWgtFilter.maxDif = 1;
    state.exCurFilter = &state.exCarFilter;
    EXPECT_TRUE(logic.applyCachedFilterIfNeeded());
    EXPECT_EQ(state.exWgtFilter.maxDif, 2);
    EXPECT_EQ(state.exCurFilter, &state.exWgtFilter);
    EXPECT_FALSE(logic.applyCachedFilterIfNeeded());
}

}  // namespace
