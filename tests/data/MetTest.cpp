/*
 * Checks the lookup of MET activities and groups in the dictionary database and the cardio map
 * built from it. SetUp creates a small dictionary, and the tests ask the exercise store for codes
 * given as comma-separated text. The store returns activities as top-level items with their
 * variants as children. The databases are files in the resource folder, so removing kvdic.db3
 * shows whether a call reads it again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/MetItem.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/data/DataFixture.h"

namespace {

class Met : public DataFixture {
  protected:
    void SetUp() override { makeMetDictionary(); }

    // Lists the top-level codes only; variants hang below their activity and do not appear.
    std::vector<int> codes(const std::string& asked) {
        std::vector<int> list;
        auto items = kv->exercises().exMetItemsForCodes(asked, false);
        for (const auto& item : items.value()) {
            list.push_back(item->code);
        }
        return list;
    }
};

TEST_F(Met, ItemsComeInTheOrderAskedWithVariantsBySpeed) {
    auto items = kv->exercises().exMetItemsForCodes("03015,02080", false).value();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->code, 3015);
    EXPECT_EQ(items[1]->code, 2080);
    std::vector<int> variants;
    for (const auto& v : items[0]->children()) {
        variants.push_back(v->code);
        EXPECT_EQ(v->getParent(), items[0].get());
    }
    // The order is by speed, not by code: 3016 is the fastest with 12 and comes last.
    EXPECT_EQ(variants, (std::vector<int>{3017, 3018, 3016}));
    EXPECT_FALSE(items[0]->children()[0]->fit);
    EXPECT_DOUBLE_EQ(items[0]->children()[2]->speed, 12);
    EXPECT_TRUE(items[1]->children().empty());
}

TEST_F(Met, CodesAreMatchedAsTexts) {
    struct Case {
        const char* asked;
        std::vector<int> found;
    } cases[] = {
        {"03016,03015", {3015}},  // a variant asked beside its activity stays a variant
        {"02080,02080", {2080}},  // one item per code
        {"99999,02080", {2080}},  // unknown codes are left out
        {"2080", {}},             // no leading zero
        {" 02080", {}},           // no trimming
        {"", {}},                 // one empty code
        {"*", {2080, 2100, 3015, 15733}},
    };
    fnd::LogCapture log;
    // Codes are compared as written, with five digits, although items carry them as numbers:
    // "02080" finds 2080, "2080" finds nothing. The star lists all activities by ascending code,
    // without variants.
    for (const Case& c : cases) EXPECT_EQ(codes(c.asked), c.found) << c.asked;
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Met, NamesComeFromTheStringsDatabaseOnlyWhenAsked) {
    auto bare = kv->exercises().exMetItemsForCodes("03015", false).value();
    EXPECT_EQ(bare[0]->name, "");
    auto named = kv->exercises().exMetItemsForCodes("03015,02080", true).value();
    EXPECT_EQ(named[0]->name, "Laufen");
    EXPECT_EQ(named[0]->children()[2]->name, "Schnell laufen");
    // An activity without an entry in the strings database keeps an empty name and is still
    // returned.
    EXPECT_EQ(named[1]->name, "");
}

TEST_F(Met, GroupsAreOrderedByCodeWithLocalNames) {
    auto groups = kv->exercises().exMetGroups().value();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->idn, 1);
    EXPECT_EQ(groups[0]->name, "Radfahren");
    EXPECT_EQ(groups[0]->tag, 1);
    EXPECT_EQ(groups[1]->name, "Dancing");
    EXPECT_EQ(groups[1]->tag, 0);
}

TEST_F(Met, MissingDictionaryGivesNull) {
    std::filesystem::remove(kv->pathRes() + "/kvdic.db3");
    fnd::LogCapture log;
    // An unreadable dictionary gives no result at all, unlike an unknown code, which gives an
    // empty list.
    EXPECT_FALSE(kv->exercises().exMetItemsForCodes("02080", true));
    EXPECT_FALSE(kv->exercises().exMetGroups());
    EXPECT_TRUE(log.contains("Error: failed to open database with message '"));
}

TEST_F(Met, CardioMapIsBuiltOnce) {
    EXPECT_FALSE(kv->exercises().cardioMETItems());
    kv->exercises().loadCardioMETItemsIfNeeded();
    const auto& map = kv->exercises().cardioMETItems().value();
    EXPECT_EQ(map.size(), 64u);
    ASSERT_EQ(map.at("27").size(), 1u);
    EXPECT_EQ(map.at("27")[0]->code, 2080);
    ASSERT_EQ(map.at("24").size(), 1u);
    EXPECT_EQ(map.at("24")[0]->children().size(), 3u);
    // An exercise without a matching activity still has its key, with an empty list, so at() does
    // not throw for it.
    EXPECT_TRUE(map.at("416").empty());

    // Without the file a second build would fail and log an error. The empty log and the kept
    // entry show that the loaded map is reused.
    std::filesystem::remove(kv->pathRes() + "/kvdic.db3");
    fnd::LogCapture log;
    kv->exercises().loadCardioMETItemsIfNeeded();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(kv->exercises().cardioMETItems()->at("27").size(), 1u);
}

}  // namespace
