/*
 * Checks how favourite groups, and the links of exercises and workouts to them, are stored,
 * ordered and reloaded. SetUp writes the groups by SQL and then loads them, because the tests read
 * the group lists from memory; links are inserted later and fetched by the call under test. A link
 * names its group by id, so applying an edited group list can replace the group objects without
 * leaving loaded links on old ones. Group 0 has no row here but still heads both lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/FavouriteStore.h"
#include "Classes/entities/ExFav.h"
#include "Classes/entities/ExFavGrp.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/WkFav.h"
#include "Classes/entities/WkFavGrp.h"
#include "Classes/entities/Workout.h"
#include "tests/data/DataFixture.h"

namespace {

class Favourites : public DataFixture {
  protected:
    void SetUp() override {
        // Legs goes in first but has the higher ordno, so a list in insertion order would give 2,
        // 1 and fail the order test.
        exec("INSERT INTO exfavgrp (id, name, ordno) VALUES (2, 'Legs', 2), (1, 'Arms', 1)");
        exec("INSERT INTO wkfavgrp (id, name, ordno) VALUES (4, 'Home', 1)");
        kv->favourites().exFavGrpLoad();
        kv->favourites().wkFavGrpLoad();
    }

    template <typename Groups>
    static std::vector<int> idsOf(const Groups& groups) {
        std::vector<int> ids;
        for (const auto& g : groups) ids.push_back(g->idn);
        return ids;
    }

    // Fetches one position per query, stepping the offset up to the number of matches. Sorting by
    // exnum keeps the offsets consistent from one query to the next.
    std::vector<int> positions(const std::string& where) {
        std::vector<int> found;
        for (int i = 0; i < count("exfav", where); ++i) {
            found.push_back(kv->sqlInt("SELECT exnum FROM exfav WHERE " + where +
                                           " ORDER BY exnum LIMIT 1 OFFSET " + std::to_string(i),
                                       -1));
        }
        return found;
    }
};

TEST_F(Favourites, GroupZeroHeadsTheStoredGroupsInTheirOrder) {
    EXPECT_EQ(idsOf(kv->favourites().exFavGroups()), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(kv->favourites().exFavGroups()[0]->name.empty());
    EXPECT_EQ(kv->favourites().exFavGroups()[1]->name, "Arms");
    EXPECT_EQ(idsOf(kv->favourites().wkFavGroups()), (std::vector<int>{0, 4}));
}

TEST_F(Favourites, AddingGoesToTheEndOfTheGroupOnce) {
    ASSERT_TRUE(kv->favourites().exAddToFavorites(5, 1));
    // Adding the same exercise again succeeds but makes no second link, so exercise 6 lands at
    // position 2, not 3.
    ASSERT_TRUE(kv->favourites().exAddToFavorites(5, 1));
    ASSERT_TRUE(kv->favourites().exAddToFavorites(6, 1));
    EXPECT_EQ(positions("fav=1"), (std::vector<int>{1, 2}));
    EXPECT_TRUE(kv->favourites().exIsFavorite(6, 1));
    ASSERT_TRUE(kv->favourites().exRemoveFromFavorites(6, 1));
    EXPECT_FALSE(kv->favourites().exIsFavorite(6, 1));
    EXPECT_EQ(kv->favourites().exCountFavs(), 1);
}

TEST_F(Favourites, RewritingAGroupNumbersItsMembersFromZero) {
    std::vector<std::shared_ptr<ExerciseHdr>> hdrs;
    for (int id : {7, 3, 9}) hdrs.push_back(std::make_shared<ExerciseHdr>(id, 0, "", 2, 0, 0, 1));
    ASSERT_TRUE(kv->favourites().exFavGrpSaveExHdrs(2, hdrs));
    // Exercise 9 is third in the vector, and counting starts at 0, so its position is 2.
    EXPECT_EQ(kv->sqlInt("SELECT exnum FROM exfav WHERE fav=2 AND ex=9", -1), 2);
    EXPECT_EQ(positions("fav=2"), (std::vector<int>{0, 1, 2}));
}

TEST_F(Favourites, SavingAppendsNewLinksAfterTheHighestPosition) {
    exec("INSERT INTO exfav (fav, ex, exnum) VALUES (2, 40, 6)");
    Exercise ex;
    ex.idn = 5;
    // The -1 marks a link that has no position yet. Exercise 40 holds the highest one in group 2,
    // which is 6, so the save assigns 7 and writes it back into this object. The link that already
    // has 4 keeps it.
    ex.favs = {std::make_shared<ExFav>(1, 4), std::make_shared<ExFav>(2, -1)};
    ASSERT_TRUE(kv->favourites().exSaveFavs(ex));
    EXPECT_EQ(ex.favs[1]->exnum, 7);
    Exercise loaded;
    loaded.idn = 5;
    kv->favourites().exLoadFavs(loaded);
    ASSERT_EQ(loaded.favs.size(), 2u);
    int sum = 0;
    for (const auto& link : loaded.favs) sum += link->favgrpIdn * 100 + link->exnum;
    // A sum makes the check independent of the order in which links load: group 1 at position 4
    // gives 104 and group 2 at 7 gives 207.
    EXPECT_EQ(sum, 104 + 207);
}

TEST_F(Favourites, ApplyingAnEditedListReordersAndDropsLinksOfRemovedGroups) {
    exec("INSERT INTO exfav (fav, ex, exnum) VALUES (0, 1, 1), (2, 1, 1), (1, 2, 1)");
    auto five = std::make_shared<ExFavGrp>(5, "New");
    // The list passed in is the complete new state. Arms stands at index 2 and gets ordno 2; Legs
    // is left out, so its links go, while the link in group 0 stays.
    ASSERT_TRUE(kv->favourites().exFavGrpApplyChanges(
        {kv->favourites().exFavGroups()[0], five, kv->favourites().exFavGroups()[1]}));

    EXPECT_EQ(idsOf(kv->favourites().exFavGroups()), (std::vector<int>{0, 5, 1}));
    EXPECT_EQ(kv->sqlInt("SELECT ordno FROM exfavgrp WHERE id=1", -1), 2);
    EXPECT_EQ(count("exfav", "fav=2"), 0);
    EXPECT_EQ(count("exfav", "fav=0"), 1);
}

TEST_F(Favourites, LinksLoadedBeforeAReloadResolveToTheReloadedGroups) {
    exec("INSERT INTO exfav (fav, ex, exnum) VALUES (1, 2, 1), (2, 2, 3)");
    Exercise ex;
    ex.idn = 2;
    kv->favourites().exLoadFavs(ex);
    ASSERT_EQ(ex.favs.size(), 2u);

    auto renamed = std::make_shared<ExFavGrp>(1, "Upper body");
    ASSERT_TRUE(
        kv->favourites().exFavGrpApplyChanges({kv->favourites().exFavGroups()[0], renamed}));
    auto arms = kv->favourites().exFavGrpById(ex.favs[0]->favgrpIdn);
    ASSERT_TRUE(arms);
    // This compares the pointers, so a lookup that returned an old object with the right id would
    // fail.
    EXPECT_EQ(arms, kv->favourites().exFavGroups()[1]);
    EXPECT_EQ(arms->name, "Upper body");
    // The removed group no longer resolves; its link is not left pointing at a stale record.
    EXPECT_EQ(kv->favourites().exFavGrpById(ex.favs[1]->favgrpIdn), nullptr);

    Workout wk;
    wk.idn = -3;
    exec("INSERT INTO wkfav (fav, wk, wknum) VALUES (4, -3, 2)");
    kv->favourites().wkLoadFavs(wk);
    kv->favourites().wkFavGrpLoad();
    ASSERT_EQ(wk.favs.size(), 1u);
    EXPECT_EQ(kv->favourites().wkFavGrpById(wk.favs[0]->favgrpIdn)->name, "Home");
}

TEST_F(Favourites, FavouriteListsHoldEachMemberOnceWithAllItsLinks) {
    exec("INSERT INTO exfav (fav, ex, exnum) VALUES (1, 3, 1), (2, 3, 4), (9, 4, 1)");
    auto exs = kv->favourites().exHdrListFavs();
    ASSERT_EQ(exs.size(), 2u);
    // The test assumes no order for the returned list and looks for exercise 3 in both places.
    auto three = exs[0]->idn == 3 ? exs[0] : exs[1];
    EXPECT_EQ(three->favs.size(), 2u);
    // Exercise 4 is linked only to group 9, which has no row. It is still listed, but without
    // links.
    EXPECT_EQ((exs[0]->idn == 3 ? exs[1] : exs[0])->favs.size(), 0u);

    exec("INSERT INTO wkfav (fav, wk, wknum) VALUES (4, 2, 1), (0, 2, 3)");
    auto wks = kv->favourites().wkHdrListFavs();
    ASSERT_EQ(wks.size(), 1u);
    EXPECT_EQ(wks[0]->idn, 2);
    EXPECT_EQ(wks[0]->favs.size(), 2u);
    // Keeping group 0 alone removes Home with its link, so of the two links of workout 2 only the
    // one in group 0 remains.
    ASSERT_TRUE(kv->favourites().wkFavGrpApplyChanges({kv->favourites().wkFavGroups()[0]}));
    EXPECT_EQ(count("wkfavgrp"), 0);
    EXPECT_EQ(count("wkfav"), 1);
}

}  // namespace
