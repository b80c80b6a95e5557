/*
 * Tests derive from this fixture to fill a database through the stores and to read the favourites
 * links back. Group helpers insert rows and then reload the store's list, while link helpers save
 * an item that carries nothing but its id and links. The exercise readers query the exfav table
 * directly, so a check sees what was stored rather than what an object in memory holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ExFav.h"
#include "Classes/entities/ExFavGrp.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WkFav.h"
#include "Classes/entities/WkFavGrp.h"
#include "Classes/entities/Workout.h"
#include "tests/support/screens/TestScreenContext.h"

// A user file with favourites groups, custom items and links written through the data layer,
// on the screen context the favourites code reads.
class FavFixture : public ::testing::Test {
  protected:
    // The context is built first because kv() goes through it.
    explicit FavFixture(kvtest::TestScreenContext::Options options = {})
        : ctx(KV_BUNDLE_DIR, options) {
        kv().favourites().exFavGrpLoad();
        kv().favourites().wkFavGrpLoad();
        kv().routines().loadWkHeaders();
    }

    KVModel& kv() { return ctx.model(); }

    void exGroups(const std::vector<std::pair<int, std::string>>& groups) {
        // The second argument is the place in the given list, counted from 0 and independent of
        // the group ids. A failed ASSERT leaves only this helper, not the calling test.
        for (size_t i = 0; i < groups.size(); ++i)
            ASSERT_TRUE(kv().favourites().exFavGrpInsert(
                ExFavGrp(groups[i].first, groups[i].second), static_cast<int>(i)));
        kv().favourites().exFavGrpLoad();
    }
    void wkGroups(const std::vector<std::pair<int, std::string>>& groups) {
        for (size_t i = 0; i < groups.size(); ++i)
            ASSERT_TRUE(kv().favourites().wkFavGrpInsert(
                WkFavGrp(groups[i].first, groups[i].second), static_cast<int>(i)));
        kv().favourites().wkFavGrpLoad();
    }
    // A new custom exercise; its id.
    int customExercise(const std::string& name) {
        Exercise ex;
        ex.name = name;
        ex.exType = 2;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
        // in a function that returns an int. The id was not set above, so the caller gets the one
        // exSave writes into the object.
        EXPECT_TRUE(kv().exercises().exSave(ex));
        return ex.idn;
    }
    // Unlike an exercise, the routine takes its id from the caller; the tests pass negative ones
    // for custom routines.
    int customRoutine(int idn, const std::string& name) {
        Workout wk;
        wk.idn = idn;
        wk.name = name;
        wk.split = 1;
        EXPECT_TRUE(kv().routines().wkSave(wk));
        kv().routines().loadWkHeaders();
        return idn;
    }
    // The exercise's links: group id and position (-1 appends).
    void exLinks(int exIdn, const std::vector<std::pair<int, int>>& links) {
        // A bare object is enough here, since only the id and the links are filled in.
        Exercise ex;
        ex.idn = exIdn;
        for (const auto& [group, position] : links)
            ex.favs.push_back(std::make_shared<ExFav>(group, position));
        ASSERT_TRUE(kv().favourites().exSaveFavs(ex));
    }
    void wkLinks(int wkIdn, const std::vector<std::pair<int, int>>& links) {
        Workout wk;
        wk.idn = wkIdn;
        for (const auto& [group, position] : links)
            wk.favs.push_back(std::make_shared<WkFav>(group, position));
        ASSERT_TRUE(kv().favourites().wkSaveFavs(wk));
    }
    // The exercises of the group in stored order.
    std::vector<int> exMembers(int groupIdn) {
        // sqlInt gives one number per query, so the rows are counted first and then fetched one at
        // a time by offset. An empty group gives an empty list.
        std::vector<int> ids;
        const std::string where = "FROM exfav WHERE fav=" + std::to_string(groupIdn);
        const int n = kv().sqlInt("SELECT COUNT(*) " + where, 0);
        for (int i = 0; i < n; ++i)
            ids.push_back(kv().sqlInt(
                "SELECT ex " + where + " ORDER BY exnum LIMIT 1 OFFSET " + std::to_string(i), 0));
        return ids;
    }
    // Index i matches index i of exMembers as long as no two links of the group share an exnum.
    std::vector<int> exPositions(int groupIdn) {
        std::vector<int> found;
        const std::string where = "FROM exfav WHERE fav=" + std::to_string(groupIdn);
        const int n = kv().sqlInt("SELECT COUNT(*) " + where, 0);
        for (int i = 0; i < n; ++i)
            found.push_back(kv().sqlInt(
                "SELECT exnum " + where + " ORDER BY exnum LIMIT 1 OFFSET " + std::to_string(i),
                -1));
        return found;
    }
    template <class Records>
    static std::vector<int> ids(const Records& records) {
        std::vector<int> found;
        for (const auto& r : records) found.push_back(r->idn);
        return found;
    }
    // A dropped list has no ids.
    template <class Records>
    static std::vector<int> ids(const std::optional<Records>& records) {
        return records ? ids(*records) : std::vector<int>{};
    }
    // A null list reads as empty, so a test that must tell the two apart checks the pointer first.
    template <class Records>
    static std::vector<int> ids(Records* records) {
        return records ? ids(*records) : std::vector<int>{};
    }

    kvtest::TestScreenContext ctx;
};
