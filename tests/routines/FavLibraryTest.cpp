/*
 * Checks what the exercise and routine favourites have in common: whether they open straight on
 * group zero, how one group is listed and counted, and when the cached headers are read again.
 * Both sides are one template over a side type, so the two members can be held against each other
 * where their rules differ. The fixture helpers write to the store directly, and the library has
 * to notice such writes by itself.
 */
#include "Classes/routines/FavLibrary.h"

#include <gtest/gtest.h>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/WkFavSide.h"
#include "tests/routines/FavFixture.h"

namespace {

class FavLibraryTest : public FavFixture {
  protected:
    // Built-in exercises of the template, by their rank among the ids.
    int builtIn(int rank) {
        return kv().sqlInt(
            "SELECT id FROM exercise WHERE id>0 ORDER BY id LIMIT 1 OFFSET " + std::to_string(rank),
            0);
    }
    // The context belongs to the base fixture and so exists before these two members are built on
    // it.
    FavLibrary<ExFavSide> exFavs{ctx.context()};
    FavLibrary<WkFavSide> wkFavs{ctx.context()};
};

TEST_F(FavLibraryTest, TheFavouritesOpenOnGroupZeroUnlessGroupsOrCustomExercisesMatter) {
    // No favourites and no custom exercise.
    EXPECT_TRUE(exFavs.opensGroupZero());
    EXPECT_TRUE(wkFavs.opensGroupZero());
    // Favourites only in group 0, no user group.
    exLinks(builtIn(0), {{0, -1}});
    // A favourite alone does not lead to the groups screen, because with group zero as the only
    // group there is nothing to choose from.
    wkLinks(kv().sqlInt("SELECT MIN(id) FROM workout WHERE id>0", 0), {{0, -1}});
    EXPECT_TRUE(exFavs.opensGroupZero());
    EXPECT_TRUE(wkFavs.opensGroupZero());
    // A user group with favourites: the groups screen.
    exGroups({{1, "Arms"}});
    wkGroups({{1, "Home"}});
    EXPECT_FALSE(exFavs.opensGroupZero());
    EXPECT_FALSE(wkFavs.opensGroupZero());
}

TEST_F(FavLibraryTest, ACustomExerciseSendsTheUserToTheGroupsScreen) {
    customExercise("My press");
    // One custom exercise is enough here, with no user group and no favourite.
    EXPECT_FALSE(exFavs.opensGroupZero());
    // Custom routines are not considered.
    customRoutine(-1, "My day");
    EXPECT_TRUE(wkFavs.opensGroupZero());
}

TEST_F(FavLibraryTest, AGroupListsByPositionEqualPositionsInCacheOrderTagsBackToZero) {
    exGroups({{1, "Arms"}});
    const int a = builtIn(0), b = builtIn(1), c = builtIn(2), d = builtIn(3);
    // Group 1 holds a at 3, b at 1 and c at 2, while d is only in group 0. The list is therefore
    // b, c, a, and d must not appear.
    exLinks(a, {{1, 3}});
    exLinks(b, {{1, 1}, {0, 7}});
    exLinks(c, {{1, 2}});
    exLinks(d, {{0, 1}});
    exFavs.listGroup(1);
    EXPECT_EQ(ctx.routinesState.exFavGrpIdn, 1);
    ASSERT_TRUE(ctx.exHeaders());
    EXPECT_EQ(ids(*ctx.exHeaders()), (std::vector<int>{b, c, a}));
    // Whatever the listing may keep in the tags meanwhile, it must leave them at 0.
    for (const auto& hdr : *ctx.exHeaders()) EXPECT_EQ(hdr->tag, 0);

    exFavs.count();
    // An exercise counts in each group it belongs to: b and d make 2 here, and a, b and c make 3
    // in group 1, with b counted twice.
    EXPECT_EQ(kv().favourites().exFavGrpById(0)->exCount, 2);
    EXPECT_EQ(kv().favourites().exFavGrpById(1)->exCount, 3);
}

TEST_F(FavLibraryTest, TheFavouritesAreReadOnceAndAgainAfterAnyWriteOfWhatTheyShow) {
    auto& store = kv().favourites();
    // True means that the favourites were read, not that some were found: the list is still empty
    // after this call.
    EXPECT_TRUE(exFavs.reloadIfNeeded());
    EXPECT_TRUE(store.exFavHdrs().empty());
    EXPECT_FALSE(exFavs.reloadIfNeeded());
    // Written past the library, as an import or another screen would.
    const int a = builtIn(0);
    exLinks(a, {{0, -1}});
    EXPECT_TRUE(exFavs.reloadIfNeeded());
    ASSERT_EQ(ids(store.exFavHdrs()), (std::vector<int>{a}));
    // No link is touched here. The headers show the exercise's name, so a write to the exercise
    // table alone must make them stale.
    ASSERT_TRUE(
        kv().sqlExecStatement("UPDATE exercise SET name='Renamed' WHERE id=" + std::to_string(a)));
    EXPECT_TRUE(exFavs.reloadIfNeeded());
    EXPECT_EQ(store.exFavHdrs().front()->name, "Renamed");
    // A routine's favourites follow their routines.
    const int wk = kv().sqlInt("SELECT MIN(id) FROM workout WHERE id>0", 0);
    wkLinks(wk, {{0, -1}});
    // This read sets the starting point for the routine side, so the next true can only come from
    // the renamed workout.
    EXPECT_TRUE(wkFavs.reloadIfNeeded());
    ASSERT_TRUE(
        kv().sqlExecStatement("UPDATE workout SET name='Mine now' WHERE id=" + std::to_string(wk)));
    EXPECT_TRUE(wkFavs.reloadIfNeeded());
    EXPECT_EQ(store.wkFavHdrs().front()->name, "Mine now");
}

}  // namespace
