/*
 * Checks the list behind the muscles dialog without any screen. The logic starts from an
 * exercise's links; add proposes a muscle, pick replaces the open proposal, cancelPick takes it
 * back and apply writes the result into an exercise, dropping repeats and putting a target first.
 * Proposals depend on what the sections already hold, so the order of the calls matters.
 */
#include "Classes/exlib/ExMusclesLogic.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/entities/BodyMap.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExMusclesLogicTest : public ::testing::Test {
  protected:
    ExMusclesLogicTest() : ctx(KV_BUNDLE_DIR) { ctx.model().loadMuscles(); }

    Muscle* ms(int idn) { return ctx.model().muscles().muscleByIdn(idn); }
    static std::vector<int> idsOf(const std::vector<Muscle*>& list) {
        std::vector<int> ids;
        for (const Muscle* m : list) ids.push_back(m->idn);
        return ids;
    }
    // Flattens each link to muscle, level and option, so that whole lists can be compared and
    // printed.
    static std::vector<std::vector<int>> linksOf(const Exercise& ex) {
        std::vector<std::vector<int>> links;
        for (const auto& link : ex.muscles) links.push_back({link->ms->idn, link->lvl, link->opt});
        return links;
    }

    kvtest::TestScreenContext ctx;
    Exercise ex;
};

TEST_F(ExMusclesLogicTest, AddingProposesTheFirstUnusedBodyMapMuscleWhichThePickerReplaces) {
    ExMusclesLogic logic(ctx.model().muscles(), ex);
    for (int s = 0; s < ExMusclesLogic::kSections; ++s) EXPECT_EQ(logic.rows(s), 1);
    // The result is the proposal's picker row, not its place in the section: 0 for muscle 30, then
    // 1 for 15, since 30 is by then in use in another section.
    EXPECT_EQ(logic.add(0), 0);
    EXPECT_EQ(idsOf(logic.section(0)), std::vector<int>{30});
    // Another add row while the picker is open keeps the first proposal.
    EXPECT_EQ(logic.add(2), 1);
    EXPECT_EQ(idsOf(logic.section(2)), std::vector<int>{15});
    // A pick here must not close the proposal: the next pick still replaces it, and section 2 ends
    // with 12 alone.
    logic.pick(10);  // the empty slot
    logic.pick(11);
    EXPECT_EQ(idsOf(logic.section(2)), std::vector<int>{12});
    EXPECT_EQ(idsOf(logic.section(0)), std::vector<int>{30});
    logic.cancelPick();
    EXPECT_TRUE(logic.section(2).empty());
    EXPECT_EQ(logic.pickerStrings().size(), 22u);
    EXPECT_EQ(logic.pickerStrings()[10], "");
    EXPECT_EQ(logic.pickerStrings()[0], ms(30)->nicOrName());

    Exercise none;
    // cancelPick took back only the proposal in section 2, so 30 still has to be removed before
    // the list is empty. Applying an empty list gives no links and no made-up target.
    logic.remove(0, 0);
    logic.apply(none);
    EXPECT_TRUE(none.muscles.empty());
}

TEST_F(ExMusclesLogicTest, WithEveryBodyMapMuscleListedAddingProposes26AndSavingStoresItOnce) {
    // Ids below 1 mark slots without a muscle. The rest are 21 muscles, which with the add row
    // make the 22 rows of section 2.
    for (int idn : BodyMap::slotIds())
        if (idn >= 1) ex.muscles.push_back(std::make_shared<ExMs>(ms(idn), 1, 0));
    ExMusclesLogic logic(ctx.model().muscles(), ex);
    EXPECT_EQ(logic.rows(2), 22);
    EXPECT_EQ(logic.findUnusedMsIdn(), 26);
    // 26 is already listed, so adding it gives 22 entries; apply drops the repeat and 21 remain.
    EXPECT_EQ(logic.add(1), 21);
    logic.apply(ex);
    EXPECT_EQ(ex.muscles.size(), 21u);
    int found = 0;
    for (const auto& link : ex.muscles) found += link->ms->idn == 26;
    EXPECT_EQ(found, 1);
}

TEST_F(ExMusclesLogicTest, SavingKeepsTheFirstPlaceOfAMuscleAndStartsWithATarget) {
    struct Case {
        std::vector<std::vector<int>> given;  // muscle, level, option
        std::vector<std::vector<int>> saved;
    };
    // In the first case no link has option 1, so 17 goes from level 1, option 0 to level 0, option
    // 1. In the third, 30 keeps its earlier entry and moves ahead of 9. In the fourth, 15 keeps
    // {15, 0, 0} and loses the later {15, 1, 0}, while the target 30 moves to the front.
    const Case cases[] = {
        {{{17, 1, 0}, {9, 1, 0}}, {{17, 0, 1}, {9, 1, 0}}},
        {{{3, 0, 0}, {9, 1, 0}}, {{3, 0, 1}, {9, 1, 0}}},
        {{{9, 1, 0}, {30, 0, 1}, {30, 1, 0}}, {{30, 0, 1}, {9, 1, 0}}},
        {{{15, 0, 0}, {30, 0, 1}, {15, 1, 0}}, {{30, 0, 1}, {15, 0, 0}}},
    };
    for (const auto& c : cases) {
        Exercise e;
        for (const auto& g : c.given)
            e.muscles.push_back(std::make_shared<ExMs>(ms(g[0]), g[1], g[2]));
        ExMusclesLogic(ctx.model().muscles(), e).apply(e);
        EXPECT_EQ(linksOf(e), c.saved);
    }
}

}  // namespace
