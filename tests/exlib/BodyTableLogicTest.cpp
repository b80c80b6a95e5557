/*
 * Checks how BodyTableLogic picks, ranks and opens the muscle groups of its table, with no screen
 * shown. The fixture's ctx supplies the model the muscles come from, the exlibState that selectMs
 * writes its filter into, and a record of the calls made to the screens. Used muscles go in either
 * as one list of links or as days holding exercises, and come out again through exMsLvlForMs as a
 * level per group. The order matters in the tests: the type, links or days are set first, then the
 * rows or levels are asked for.
 */
#include "Classes/exlib/BodyTableLogic.h"

#include <gtest/gtest.h>

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/BodyMap.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ViewController.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class BodyTableLogicTest : public ::testing::Test {
  protected:
    BodyTableLogicTest() : ctx(KV_BUNDLE_DIR) {}

    Muscle* ms(int idn) { return ctx.model().muscles().muscleByIdn(idn); }
    // In the expectations below a link at level 0 with opt 1 ranks its group at -1, while the same
    // level with opt 0 gives 0.
    std::shared_ptr<ExMs> link(int idn, int lvl, int opt) {
        return std::make_shared<ExMs>(ms(idn), lvl, opt);
    }
    // Each inner list becomes one exercise of type 2 in a move of its own, so two lists make a day
    // of two moves.
    std::shared_ptr<CDay> dayWith(std::vector<std::vector<std::shared_ptr<ExMs>>> exercises) {
        auto day = std::make_shared<CDay>(nullptr);
        // Creates the list that the loop pushes into. A CDay without this step stands for a day
        // with no moves, as the third day of the days test does.
        day->moves.emplace();
        for (auto& links : exercises) {
            auto ex = std::make_shared<Exercise>();
            ex->exType = 2;
            ex->muscles = std::move(links);
            day->moves->push_back(std::make_shared<WMove>(0, 1, ex));
        }
        return day;
    }

    kvtest::TestScreenContext ctx;
};

TEST_F(BodyTableLogicTest, MappedMuscleIsTheNearestAncestorWithASlot) {
    // This muscle gets a number but no parent, so the climb finds no slot and must end in null.
    Muscle orphan;
    orphan.idn = 77;
    struct Case {
        Muscle* muscle;
        Muscle* group;
    } cases[] = {
        {ms(101), ms(101)},  // stretching answers itself
        {ms(41), ms(15)},    // anterior deltoid, two levels below the shoulders
        {ms(15), ms(15)},   {&orphan, nullptr}, {nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(BodyMap::mappedMuscleFor(c.muscle), c.group);
}

// Every row of the plain table is one to choose, the slot without a group too: it lists every
// weights exercise.
TEST_F(BodyTableLogicTest, PlainTableShowsEveryGroupAndTheRowOfAllUsed) {
    BodyTableLogic logic(ctx.context(), false);
    ASSERT_EQ(logic.numberOfRows(), 22);
    for (int row = 0; row < 22; ++row) {
        // Rows 0 to 21 give a muscle; row 22, one past the end, gives null.
        const int idn = logic.muscleForRow(row)->idn;
        const auto look = BodyTableLogic::lookForLevel(logic.exMsLvlForMs(idn));
        EXPECT_TRUE(look.bold) << row;
        EXPECT_TRUE(look.selectable) << row;
    }
    EXPECT_EQ(logic.muscleForRow(10)->idn, 0);
    EXPECT_EQ(logic.muscleForRow(22), nullptr);
    EXPECT_EQ(BodyTableLogic::picNameForRow(12), "TPicBMap1_02.jpg");
    // The slot without a group lists every weights exercise, and says so.
    EXPECT_EQ(logic.muscleForRow(10)->nicOrName(), fnd::localized("exWgtInOut"));
    EXPECT_TRUE(logic.rowIsTappable(10));
    // False goes with a list that selectMs has opened itself; when another screen is picking, it
    // returns true and opens nothing.
    EXPECT_FALSE(logic.selectMs(0));
    // The current filter is a pointer to the state's own weights filter, so comparing addresses
    // proves which filter is in force.
    EXPECT_EQ(ctx.exlibState.exCurFilter, &ctx.exlibState.exWgtFilter);
    EXPECT_EQ(ctx.exlibState.exWgtFilter.msIdn, 0);
    EXPECT_EQ(ctx.callsNamed("showExercisesAndFilter")[0].args[0], "1");
}

TEST_F(BodyTableLogicTest, UsedMusclesDrawEachGroupByItsLowestLevel) {
    BodyTableLogic logic(ctx.context(), false);
    // Muscle 16 counts for group 15 and 9 is a group itself, so 15 answers -1 and 9 answers 1.
    // Group 17 has no link and gets 99, the level drawn faintest here.
    logic.setUsedMuscles(std::vector{link(16, 0, 1), link(9, 1, 0)});
    EXPECT_EQ(logic.exMsLvlForMs(15), -1);
    EXPECT_EQ(logic.exMsLvlForMs(9), 1);
    EXPECT_EQ(logic.exMsLvlForMs(17), 99);
    EXPECT_EQ(BodyTableLogic::lookForLevel(1).alpha, 0.5);
    EXPECT_TRUE(BodyTableLogic::lookForLevel(1).italic);
    EXPECT_EQ(BodyTableLogic::lookForLevel(99).alpha, 0.4);

    // Of links in one group, those at the lowest level stay. 18 and 45 share group 17: at levels 1
    // and 0 just the second is kept, at levels 1 and 1 both are. 18 and 16 belong to different
    // groups, so their levels don't compete.
    struct Case {
        std::vector<std::shared_ptr<ExMs>> links;
        size_t kept;
        int firstLevel;
    } cases[] = {
        {{link(18, 1, 0), link(45, 0, 0)}, 1, 0},
        {{link(18, 1, 0), link(45, 1, 0)}, 2, 1},
        {{link(18, 0, 0), link(16, 1, 0)}, 2, 0},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        logic.setUsedMuscles(c.links);
        // An empty list still counts as set: the table goes on showing used muscles, with none in
        // use, which is why group 17 answers 99 after the loop.
        ASSERT_TRUE(logic.usedMuscles());
        ASSERT_EQ(logic.usedMuscles()->size(), c.kept);
        if (c.kept) {
            EXPECT_EQ(logic.usedMuscles()->front()->lvl, c.firstLevel);
        }
    }
    EXPECT_EQ(logic.exMsLvlForMs(17), 99);
}

TEST_F(BodyTableLogicTest, ChoosingAGroupSetsTheTypesFilter) {
    struct Case {
        int exType;
        int msIdn;
        // A pointer to member lets one row name the filter both for the address check and for
        // reading its fields.
        KVExFilter ExlibState::*filter;
        int wantMs, wantImpact;
    } cases[] = {
        {4, 203, &ExlibState::exCarFilter, 0, 1},    {4, 204, &ExlibState::exCarFilter, 0, 2},
        {4, 0, &ExlibState::exCarFilter, 0, 0},      {2, 15, &ExlibState::exWgtFilter, 15, 0},
        {5, 301, &ExlibState::exPlyoFilter, 301, 0}, {3, 102, &ExlibState::exStrFilter, 102, 0},
    };
    for (const auto& c : cases) {
        BodyTableLogic logic(ctx.context(), false);
        logic.setExType(c.exType);
        ctx.exlibState.exNameSearched = "";
        // The searched name and the impact type are given values first, so the checks show that
        // selectMs resets them. Case {4, 0} must bring the impact type from 2 down to 0.
        ctx.exlibState.exCarFilter.impactType = 2;
        logic.selectMs(c.msIdn);
        EXPECT_EQ(ctx.exlibState.exCurFilter, &(ctx.exlibState.*c.filter)) << c.msIdn;
        // Cardio groups are no muscles: 203 and 204 become impact types 1 and 2 and leave msIdn at
        // 0. For the other types the group number itself goes into msIdn.
        EXPECT_EQ((ctx.exlibState.*c.filter).msIdn, c.wantMs) << c.msIdn;
        EXPECT_EQ((ctx.exlibState.*c.filter).impactType, c.wantImpact) << c.msIdn;
        EXPECT_FALSE(ctx.exlibState.exNameSearched);
    }
    // The cardio list: the two impact groups, then every cardio exercise.
    BodyTableLogic cardio(ctx.context(), false);
    cardio.setExType(4);
    EXPECT_EQ(cardio.muscleForRow(0)->idn, 203);
    EXPECT_EQ(cardio.muscleForRow(1)->idn, 204);
    EXPECT_EQ(cardio.muscleForRow(2)->idn, 0);
    EXPECT_EQ(cardio.typeSegment(), 1);
    // While a screen picks, the list goes into the picker.
    ui::ViewController asking;
    ctx.addingExTo = &asking;
    // The loop above has already recorded showExercisesAndFilter, so the record is emptied before
    // its absence is checked.
    ctx.clearCalls();
    EXPECT_TRUE(cardio.selectMs(204));
    EXPECT_FALSE(ctx.called("showExercisesAndFilter"));
}

TEST_F(BodyTableLogicTest, DaysSideBySideOrOneAtATime) {
    BodyTableLogic logic(ctx.context(), true);
    // Starts on index 1, the middle of three days, so there is a day on either side and both
    // arrows show.
    logic.setUsedDays({dayWith({{link(16, 0, 1)}}), dayWith({{link(9, 1, 0)}, {link(18, 0, 0)}}),
                       std::make_shared<CDay>(nullptr)},
                      1);
    auto c = logic.showUsedDay();
    EXPECT_FALSE(c.prevHidden);
    EXPECT_FALSE(c.nextHidden);
    EXPECT_FALSE(c.allDaysSelected);
    EXPECT_EQ(logic.exMsLvlForMs(9), 1);
    EXPECT_EQ(logic.exMsLvlForMs(15), 99);
    // With one day shown, group 15 was at 99 because day 1 doesn't train it. Over all days the
    // link of day 0 counts and gives -1.
    logic.setUsedAllDays(true);
    c = logic.showUsedDay();
    EXPECT_TRUE(c.prevHidden && c.nextHidden && c.allDaysSelected);
    EXPECT_EQ(logic.exMsLvlForMs(15), -1);
    struct Case {
        int msIdn;
        int day0, day1, day2;
    } cases[] = {{15, -1, 999, 999}, {9, 999, 1, 999}, {17, 999, 0, 999}};
    // With a day index the level is that day's alone, and a group the day doesn't use gives 999
    // rather than 99. Group 17 is used on day 1 through muscle 18, hence 999, 0, 999. Day 2 has no
    // moves and index 3 doesn't exist; both give 999 too.
    for (const auto& k : cases) {
        EXPECT_EQ(logic.exMsLvlForMs(k.msIdn, 0), k.day0);
        EXPECT_EQ(logic.exMsLvlForMs(k.msIdn, 1), k.day1);
        EXPECT_EQ(logic.exMsLvlForMs(k.msIdn, 2), k.day2);
    }
    EXPECT_EQ(logic.exMsLvlForMs(15, 3), 999);
    logic.setUsedAllDays(false);
    // The first step goes from day 1 to day 2, the last; the second has nowhere to go and must
    // leave the index at 2.
    logic.nextUsedDay();
    logic.nextUsedDay();
    c = logic.showUsedDay();
    EXPECT_EQ(logic.usedDayInd(), 2);
    EXPECT_TRUE(c.nextHidden);
    EXPECT_EQ(logic.exMsLvlForMs(15), 99);
    // A used-muscles display does not open lists.
    EXPECT_FALSE(logic.rowIsTappable(1));
}

}  // namespace
