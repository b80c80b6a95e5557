/*
 * Checks how the exercise chart picks its time span, axis ticks, labels and points. The fixture
 * pins the clock to one day, and the tests log sessions at chosen distances from it. The logic is
 * then built through chart(), which passes the period by way of the shared history state, and the
 * tests read what build() returns. Sessions must be logged before chart() is called, because that
 * call also loads them.
 */
#include "Classes/history/ExLogChartLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Calendar.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::ExHistoryTestLog;

// A weights exercise's chart in a user file on 15 June 2025 at noon.
class ExLogChartLogicTest : public ::testing::Test {
  protected:
    // ctx is declared before ex and log because both are initialized from its model.
    ExLogChartLogicTest()
        : ex(ExHistoryTestLog::firstOfType(ctx.model(), 2)), log(ctx.model(), ex) {
        ctx.clock().set(today + 12 * 3600);
        ctx.exlibState.exercise = ex;
        ctx.historyState.lastExHistoryStatsType = 4;
    }

    // The period goes into the history state before the logic is built and loaded. A second call
    // makes a fresh object that reads the log again.
    std::unique_ptr<ExLogChartLogic> chart(int period) {
        ctx.historyState.lastExHistoryChartPeriod = period;
        auto c = std::make_unique<ExLogChartLogic>(ctx.context(), ctx.exlibState.exercise);
        c->loadIfNeeded();
        return c;
    }
    static std::vector<fnd::DateComponents> days(const std::vector<double>& times) {
        std::vector<fnd::DateComponents> out;
        for (double t : times) out.push_back(fnd::Calendar::current().components(t));
        return out;
    }
    // Counts back in fixed days of 86,400 seconds, so daysAgo(10) is 5 June 2025.
    double daysAgo(int n) const { return today - n * 86400.0; }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    std::shared_ptr<Exercise> ex;
    ExHistoryTestLog log;
    const double today = ExHistoryTestLog::midnight(2025, 6, 15);
};

TEST_F(ExLogChartLogicTest, AnOldLogIsChartedWholeWithYearlyLabelsAYoungOneOverThreeYears) {
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2020, 3, 1), 1, {{50, 10}}));
    auto c = chart(0);
    EXPECT_FALSE(c->limit3Y());
    EXPECT_EQ(c->tmFirst(), ExHistoryTestLog::midnight(2020, 3, 1));
    for (bool loose : {false, true}) {
        SCOPED_TRACE(loose);
        const auto built = c->build(loose);
        EXPECT_EQ(built.xLblFormat, "y");
        const auto ticks = days(built.ticks);
        ASSERT_GE(ticks.size(), 2u);
        // From 1 January 2026 back to the start of the log.
        EXPECT_EQ(ticks.front().year, 2026);
        EXPECT_EQ(ticks.front().month, 1);
        EXPECT_EQ(ticks[1].month, loose ? 1 : 7);
        // Strict ticks are half a year apart: January 2026, July 2025 and so on to July 2020,
        // which makes 12. Loose ones are a year apart, from 2026 to 2021, which makes 6. January
        // 2020 lies before the first session in March.
        EXPECT_EQ(ticks.size(), loose ? 6u : 12u);
    }
    EXPECT_EQ(c->xLabel(ExHistoryTestLog::midnight(2024, 1, 1)), std::nullopt);
    EXPECT_EQ(c->xLabel(ExHistoryTestLog::midnight(2024, 7, 1)), "");

    // The 2020 session has to go first, or the log would still start there and be charted whole.
    ASSERT_TRUE(ctx.model().log().exlogELDayDelete(ExHistoryTestLog::midnight(2020, 3, 1)));
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2023, 9, 1), 1, {{50, 10}}));
    c = chart(0);
    EXPECT_TRUE(c->limit3Y());
    // The span starts three years before today, not at the first session of September 2023.
    EXPECT_EQ(c->tmFirst(), ExHistoryTestLog::midnight(2022, 6, 15));
    const auto built = c->build(false);
    EXPECT_EQ(built.xLblFormat, "yyM");
    const auto ticks = days(built.ticks);
    EXPECT_EQ(ticks.front().month, 6);
    EXPECT_EQ(ticks.front().day, 1);
    EXPECT_EQ(ticks[1].month, 3);
    EXPECT_EQ(c->xLabel(ExHistoryTestLog::midnight(2024, 7, 1)), std::nullopt);
}

// The session of 200 days ago is logged last, yet it must not lead in, since nearer ones precede
// the period. Statistic 0 passes over the zero maximum of day 95 and takes day 100, while
// statistic 4 keeps day 95.
TEST_F(ExLogChartLogicTest, ThePeriodIsLedInByTheLastMoveBeforeItPassingOverZeroMaximums) {
    ASSERT_TRUE(log.log(daysAgo(100), 1, {{50, 5}}));
    // Twenty repetitions are beyond the estimate: the maximum reads 0.
    ASSERT_TRUE(log.log(daysAgo(95), 1, {{40, 20}}));
    ASSERT_TRUE(log.log(daysAgo(10), 1, {{60, 5}}));
    ASSERT_TRUE(log.log(daysAgo(200), 1, {{60, 5}}));
    const struct {
        int stats;
        double leadDaysAgo;
    } cases[] = {{0, 100}, {4, 95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stats);
        auto logic = chart(2);
        logic->header().setStatsType(c.stats);
        const auto built = logic->build(false);
        ASSERT_EQ(built.points->size(), 2u);
        EXPECT_EQ((*built.points)[0].x, daysAgo(c.leadDaysAgo));
        EXPECT_EQ((*built.points)[1].x, daysAgo(10));
        EXPECT_EQ(built.skipZeros, c.stats < 4);
    }
}

TEST_F(ExLogChartLogicTest, APeriodWithoutMovesHasNoPointsNotEvenTheLeadIn) {
    ASSERT_TRUE(log.log(daysAgo(40), 1, {{60, 5}}));
    auto logic = chart(3);
    EXPECT_TRUE(logic->build(false).points->empty());
    EXPECT_EQ(logic->maxDataY(), 0);
}

TEST_F(ExLogChartLogicTest, TheZeroMaximumHintIsDueOnce) {
    ASSERT_TRUE(log.log(daysAgo(3), 1, {{40, 20}}));
    ctx.historyState.lastExHistoryStatsType = 0;
    auto c = chart(3);
    ASSERT_EQ(c->header().statsType(), 0);
    EXPECT_TRUE(c->build(true).warn1RM0);
    // The first build uses the hint up, so the order of these two calls matters.
    EXPECT_FALSE(c->build(true).warn1RM0);
    EXPECT_NE(c->warn1RM0Text().find("10"), std::string::npos);
}

TEST_F(ExLogChartLogicTest, TheOlderMovesAreReadOnceWhenTheWholeLogIsFirstShown) {
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2023, 1, 10), 1, {{50, 10}}));
    ASSERT_TRUE(log.log(daysAgo(20), 1, {{50, 10}}, 2));
    auto c = chart(1);
    EXPECT_FALSE(c->maxRawLog());
    // Two moves of one session are merged into one.
    ASSERT_EQ(c->rawLog().size(), 1u);
    // Two moves of one set each, 50 x 10, give 500 + 500.
    EXPECT_EQ(c->rawLog()[0]->ttlwgt, 1000);
    c->switchPeriod(0);
    EXPECT_TRUE(c->maxRawLog());
    EXPECT_EQ(c->rawLog().size(), 2u);
    EXPECT_EQ(ctx.historyState.lastExHistoryChartPeriod, 0);
    c->switchPeriod(1);
    // Returning to the whole log must not append the older session a second time.
    c->switchPeriod(0);
    EXPECT_EQ(c->rawLog().size(), 2u);
    EXPECT_EQ(c->build(false).points->size(), 2u);
}

}  // namespace
