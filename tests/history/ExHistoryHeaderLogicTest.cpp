/*
 * Checks the logic behind the header shared by the history table and chart, without building a
 * screen. An ExHistoryHeaderLogic takes its starting statistic from the context's history state,
 * replaces it if the exercise does not offer it, and writes the result back; picker choices, goals
 * and value texts then depend on that statistic. Tests therefore set lastExHistoryStatsType before
 * they create the logic.
 */
#include "Classes/history/ExHistoryHeaderLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/WkTimeValues.h"
#include "Platform/foundation/Bundle.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using Logic = ExHistoryHeaderLogic;

// Logged values: 1 weight, 2 repetitions, 16 distance, 32 time, 128 calories.
std::shared_ptr<Exercise> testExercise(int type, int logvals, int tmType = 0) {
    // The exercise is built in memory and not saved to the user file; its type and logged values
    // decide which statistics are offered.
    auto ex = std::make_shared<Exercise>();
    ex->idn = -1;
    ex->name = "Test";
    ex->exType = type;
    ex->logvals = logvals;
    ex->tmType = tmType;
    return ex;
}

class ExHistoryHeaderLogicTest : public ::testing::Test {
  protected:
    // The table's settings are the default; cases about the chart pass their own.
    Logic logic(std::shared_ptr<Exercise> ex, Logic::Settings settings = Logic::Settings::table()) {
        return Logic(ctx.context(), std::move(ex), settings);
    }
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
};

TEST_F(ExHistoryHeaderLogicTest, TheStoredStatisticIsKeptWhenOfferedElseTheSecondEntry) {
    const struct {
        const char* name;
        int type, logvals, last, expected;
    } cases[] = {
        {"offered", 2, 1 | 2, 12, 12},
        {"group member of weights", 2, 1 | 2, 5, 5},
        {"group member of plyometrics", 5, 1 | 2, 6, 6},
        {"group member of stretching", 3, 1 | 2, 5, 0},
        {"not offered", 4, 16 | 32, 5, 16},
        {"only the text log", 3, 0, 12, 27},
    };
    // Statistic 5 is kept for weights but not for stretching, which falls back to 0. An exercise
    // with distance and time falls back from 5 to 16, and one with no logged values to 27.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.historyState.lastExHistoryStatsType = c.last;
        auto l = logic(testExercise(c.type, c.logvals));
        EXPECT_EQ(l.statsType(), c.expected);
        // The corrected choice is written back, so the next screen starts from a statistic this
        // exercise has.
        EXPECT_EQ(ctx.historyState.lastExHistoryStatsType, c.expected);
    }
}

TEST_F(ExHistoryHeaderLogicTest, ThePickerShowsGroupsWithTheirOffsetsAndKeepsTheOffset) {
    ctx.historyState.lastExHistoryStatsType = 0;
    auto l = logic(testExercise(2, 1 | 2 | 16 | 32));
    const auto& offered = l.chartedStats();
    // Expects the statistic to be in the list; one that is missing would give the row after the
    // last.
    const auto rowOf = [&](int stats) {
        return static_cast<int>(std::find(offered.begin(), offered.end(), stats) - offered.begin());
    };
    ASSERT_EQ(l.componentCount(), 1);
    EXPECT_EQ(l.rowTitle(rowOf(4), 0), fnd::localized("ExStatsType4g"));
    EXPECT_EQ(l.rowTitle(rowOf(0), 0), fnd::localized("ExStatsType0"));

    // Picking the time group from one component opens the second on its total.
    EXPECT_TRUE(l.pick(rowOf(16), 0, -1));
    EXPECT_EQ(l.statsType(), 16);
    // Statistic 16 heads a group, so a second component appears for its members. pick() returns
    // true when the number of components changes, which tells the caller to reload the picker.
    ASSERT_EQ(l.componentCount(), 2);
    EXPECT_EQ(l.rowTitle(1, 1), fnd::localized("msrMin_"));
    // The width is split two to one: 375 gives 250 and 125.
    EXPECT_EQ(l.componentWidth(0, 375), 250);
    EXPECT_EQ(l.componentWidth(1, 375), 125);

    // The third argument is the row selected in the other component. Row 1 of the time group gives
    // 16 + 1 = 17, and the component count stays at two, hence false.
    EXPECT_FALSE(l.pick(1, 1, rowOf(16)));
    EXPECT_EQ(l.statsType(), 17);
    // The lowest time becomes the lowest distance.
    EXPECT_FALSE(l.pick(rowOf(20), 0, 1));
    EXPECT_EQ(l.statsType(), 21);
    // One selected row per component: the group's row and the offset 21 - 20 = 1.
    EXPECT_EQ(l.selectedRows(), (std::vector<int>{rowOf(20), 1}));

    // Statistic 0 has no group, so the offset 1 passed in is dropped and the second component goes
    // away.
    EXPECT_TRUE(l.pick(rowOf(0), 0, 1));
    EXPECT_EQ(l.statsType(), 0);
    EXPECT_EQ(l.selectedRows(), (std::vector<int>{rowOf(0)}));
}

TEST_F(ExHistoryHeaderLogicTest, TheGoalInForceIsTheLongTermOneOnceTheShortTermDateHasPassed) {
    ctx.historyState.lastExHistoryStatsType = 4;
    auto ex = testExercise(2, 1 | 2);
    auto l = logic(ex);
    // Dates are seconds, so this is the start of day 1000, the day the goals' dates are compared
    // with.
    l.setReferenceDay(1000 * 86400.0);
    l.setSelectedUnits(1);
    EXPECT_EQ(l.goalTexts(), (std::pair<std::string, std::string>{"-", "-"}));
    EXPECT_FALSE(l.goalValue());

    // The logic shares this exercise object, so changes to the goal show in its next answer. Goals
    // are indexed by statistic, here 4.
    auto& goal = ex->goals[4];
    goal.shortval = 100;
    // The short-term date, day 999, is before the reference day, so the long-term 150 applies.
    goal.shortdt = 999 * 86400.0;
    goal.longval = 150;
    goal.longdt = 1100 * 86400.0;
    ASSERT_TRUE(l.goalValue());
    EXPECT_DOUBLE_EQ(*l.goalValue(), 150);
    EXPECT_EQ(l.goalTexts().first, CellNumber::fixed(150, 1));

    // Day 1001 is still ahead, which puts the short-term goal of 100 back in force.
    goal.shortdt = 1001 * 86400.0;
    EXPECT_DOUBLE_EQ(*l.goalValue(), 100);
    // Goals are kept in kilograms; units 0 reads them in pounds, 100 x 2.2046 = 220.46.
    l.setSelectedUnits(0);
    EXPECT_NEAR(*l.goalValue(), 220.46, 0.01);
}

TEST_F(ExHistoryHeaderLogicTest, ValueTextsFollowTheStatisticAndTheScreen) {
    // A span of 1e9 stands for a wide range of values, a span of 3 for a narrow one. Calories have
    // two decimals in the table and none in the chart. Most expected texts come from the shared
    // formatters, so these cases check the choice of format and its decimals.
    const struct {
        const char* name;
        int tmType, stats;
        bool chart;
        double value, span;
        std::string expected;
    } cases[] = {
        {"table calories", 0, 24, false, 12.4, 1e9, CellNumber::fixed(12.4, 2)},
        {"chart calories", 0, 24, true, 12.4, 1e9, CellNumber::fixed(12, 0)},
        {"weight", 0, 4, false, 82.25, 1e9, CellNumber::fixed(82.25, 1)},
        {"distance", 0, 20, false, 5.5, 1e9, CellNumber::fixed(5.5, 2)},
        {"heart rate", 0, 25, true, 140.4, 1e9, "140"},
        {"minutes and seconds", 1, 16, false, 75.5, 1e9,
         WsUtils::strMSOfSeconds(75.5, true, 1, false)},
        {"hours", 0, 17, false, 3725, 1e9, WsUtils::strHMSOfSeconds(3725, false, false, false)},
        {"table over a narrow span", 0, 16, false, 75.5, 3, "1:15"},
        {"chart over a narrow span", 0, 16, true, 75.5, 3,
         WsUtils::strMSOfSeconds(75.5, true, 1, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.historyState.lastExHistoryStatsType = c.stats;
        auto l = logic(testExercise(2, 1 | 2 | 16 | 32 | 128 | 256, c.tmType),
                       c.chart ? Logic::Settings::chart() : Logic::Settings::table());
        // Set again after construction, since the constructor may have replaced a statistic that
        // the exercise does not offer.
        l.setStatsType(c.stats);
        EXPECT_EQ(l.valueText(c.value, c.span), c.expected);
    }
}

// One time reads one way wherever it is shown: the exercise's table, its goal, its chart
// (whole seconds over a narrow span too) and the time chart's grid, as a clock writes it for its
// length.
TEST_F(ExHistoryHeaderLogicTest, ATimeReadsOneWayInTheTablesAndTheCharts) {
    // Hours appear from 3600 s on: 3000 s is 50:00, while 4000 s is 1 h, 6 min and 40 s.
    const std::pair<double, const char*> cases[] = {
        {27, "0:27"}, {420, "7:00"}, {3000, "50:00"}, {4000, "1:06:40"}, {3600, "1:00:00"}};
    ctx.historyState.lastExHistoryStatsType = 16;
    auto table = logic(testExercise(4, 16 | 32), Logic::Settings::table());
    table.setStatsType(16);
    auto chart = logic(testExercise(4, 16 | 32), Logic::Settings::chart());
    chart.setStatsType(16);
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(table.valueText(seconds), text);
        EXPECT_EQ(table.goalValueText(seconds), text);
        // A span of 0 is the narrowest there is and must still not bring in fractions.
        EXPECT_EQ(chart.valueText(seconds, 0), text);
        EXPECT_EQ(WkTimeValues::text(seconds, 0), text);
    }
}

TEST_F(ExHistoryHeaderLogicTest, TheComparisonQuestionIsAskedUntilAnsweredAndKept) {
    auto l = logic(testExercise(2, 1 | 2));
    EXPECT_EQ(l.modeFor(0), Logic::Mode::Table);
    EXPECT_EQ(l.modeFor(1), Logic::Mode::Chart);
    // -1 means not answered yet, which leads to the question.
    ctx.prefs.srvStatsOn = -1;
    EXPECT_EQ(l.modeFor(2), Logic::Mode::AskCompare);
    EXPECT_FALSE(l.answerCompare(false));
    EXPECT_EQ(ctx.prefs.srvStatsOn, 0);
    // A "No" is stored, yet choosing the comparison again repeats the question; a "Yes" ends it.
    EXPECT_EQ(l.modeFor(2), Logic::Mode::AskCompare);
    EXPECT_TRUE(l.answerCompare(true));
    EXPECT_EQ(ctx.prefs.srvStatsOn, 1);
    // Both answers are saved, the refusal as well as the consent.
    EXPECT_EQ(ctx.callsNamed("prefsSave").size(), 2u);
    EXPECT_EQ(l.modeFor(2), Logic::Mode::Compare);
}

}  // namespace
