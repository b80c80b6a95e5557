/*
 * Checks the activity chooser's logic without a screen: how a text becomes search words, which
 * activities and groups the view, search text, fitness switch and age let through, and what a
 * choice adds. The tests set the chooser's public fields and then call reloadFilteredMets(),
 * because filteredMets() and filteredGroups() return lists computed by that call. Activities form
 * families of a parent and its children, and both searching and choosing work on whole families.
 */
#include "Classes/exlib/MetChooserLogic.h"

#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class MetChooserLogicTest : public ::testing::Test {
  protected:
    MetChooserLogicTest() : ctx(KV_BUNDLE_DIR) {}

    MetChooserLogic chooser(std::int64_t age = 30) {
        return MetChooserLogic(&ctx.model(), {}, 80, 180, age, 0);
    }
    static bool listsGroup(const MetChooserLogic& c, int group) {
        for (const auto& item : c.filteredMets())
            if (item->getGrpCode() == group) return true;
        return false;
    }

    // Each chooser gets a pointer to this context's model, so the context has to outlive it;
    // choosers are locals of the tests.
    kvtest::TestScreenContext ctx;
};

TEST_F(MetChooserLogicTest, SearchWords) {
    using W = std::vector<std::string>;
    // "run" is contained in "running", so only the longer word is kept.
    EXPECT_EQ(MetChooserLogic::searchWords("run running"), W{"running"});
    EXPECT_EQ(MetChooserLogic::searchWords("Run run").size(), 1u);
    EXPECT_TRUE(MetChooserLogic::searchWords("   ").empty());
    EXPECT_TRUE(MetChooserLogic::searchWords("\"\"").empty());
    EXPECT_EQ(MetChooserLogic::searchWords("\"bike\"  swim"), (W{"bike", "swim"}));
}

TEST_F(MetChooserLogicTest, SearchListsFamiliesAndEmptyTextListsEveryAllowedActivity) {
    auto c = chooser();
    ASSERT_FALSE(c.allMetsFlat().empty());
    c.view = MetChooserLogic::kSearch;
    c.onlyFit = false;
    c.reloadFilteredMets();
    EXPECT_EQ(c.filteredMets().size(), c.allMetsFlat().size());
    // Blank text is not the same as empty text: "" lists everything allowed, while spaces give no
    // search words and so no rows.
    c.searchText = "  ";
    c.reloadFilteredMets();
    EXPECT_TRUE(c.filteredMets().empty());
    c.searchText = "run running";
    c.reloadFilteredMets();
    ASSERT_FALSE(c.filteredMets().empty());
    for (const auto& item : c.filteredMets()) {
        // A row may be listed because of a relative's name, so the check climbs to the parent
        // first and accepts a match anywhere in that family.
        const MetItem* top = item->getParent() ? item->getParent() : item.get();
        bool family = KVUtils::strMatchesAnyWord(top->name, {"running"});
        for (const auto& child : top->children())
            family = family || KVUtils::strMatchesAnyWord(child->name, {"running"});
        EXPECT_TRUE(family) << item->name;
    }
}

TEST_F(MetChooserLogicTest, AgeRestrictionFitnessSwitchAndChoosing) {
    // 17 and 18 stand on either side of the limit for group 14.
    for (std::int64_t age : {17, 18}) {
        auto c = chooser(age);
        c.onlyFit = false;
        c.view = MetChooserLogic::kSearch;
        c.reloadFilteredMets();
        EXPECT_EQ(listsGroup(c, 14), age >= 18) << age;
        bool group14 = false;
        for (const auto& g : c.filteredGroups()) group14 = group14 || g->idn == 14;
        EXPECT_EQ(group14, age >= 18) << age;
    }
    auto c = chooser();
    c.reloadFilteredMets();
    const size_t fitGroups = c.filteredGroups().size();
    c.onlyFit = false;
    c.reloadFilteredMets();
    EXPECT_GT(c.filteredGroups().size(), fitGroups);
    c.view = MetChooserLogic::kSearch;
    c.reloadFilteredMets();
    const auto first = c.filteredMets().front();
    EXPECT_FALSE(c.grpIsSelected(first->getGrpCode()));
    c.choose(*first);
    EXPECT_EQ(c.selectedMets().size(), 1 + first->children().size());
    // A repeated choice adds no duplicates: an activity with three children gives 4 both times.
    c.choose(*first);
    EXPECT_EQ(c.selectedMets().size(), 1 + first->children().size());
    EXPECT_TRUE(c.grpIsSelected(first->getGrpCode()));
    // correctMet() takes the values in the reverse of the constructor's order: 0, 30, 180, 80
    // against 80, 180, 30, 0.
    EXPECT_EQ(c.correctedMet(*first), MetItem::correctMet(first->met, 0, 30, 180, 80));
}

}  // namespace
