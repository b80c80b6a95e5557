/*
 * Checks the table and the chart that show workout time, calories and lifted weight over the log.
 * Tests store sessions with given figures, then build the table or the chart on the same screen
 * context, whose clock stands at a fixed noon so that periods counted back from today come out the
 * same on each run. The table is compared as a short string of its rows, the chart by the points
 * of its three series: total, cardio and rest. Sessions have to be stored before the chart is
 * built, as the helper loads the log at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/history/WkTimeChartLogic.h"
#include "Classes/history/WkTimeDatesLogic.h"
#include "Classes/history/WkTimeValues.h"
#include "Platform/foundation/Bundle.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/history/WkTimeTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::ExHistoryTestLog;

// Sessions of a user file on 15 June 2025 at noon, each with its workout time and calories and
// a cardio move of its own time and calories.
class WkTimeLogicTest : public ::testing::Test {
  protected:
    WkTimeLogicTest() : log(ctx.model()) { ctx.clock().set(today + 12 * 3600); }

    // Checks the key here, so that a session that was not stored shows up as such and not as a
    // puzzling row or point later.
    double session(double midnight, int num, int seconds, double kcal, double cardioSeconds = 0,
                   double cardioKcal = 0) {
        const double key = log.log(midnight, num, seconds, kcal, cardioSeconds, cardioKcal);
        EXPECT_NE(key, 0);
        return key;
    }
    static double day(int year, int month, int d) {
        return ExHistoryTestLog::midnight(year, month, d);
    }
    std::unique_ptr<WkTimeDatesLogic> table(double initialDate, int dataType = 0) {
        return std::make_unique<WkTimeDatesLogic>(ctx.context(), initialDate, dataType);
    }
    std::unique_ptr<WkTimeChartLogic> chart(int period, int dataType = 0) {
        // The period reaches the chart through the shared history state, not through its
        // constructor, so it has to be set first.
        ctx.historyState.lastExHistoryChartPeriod = period;
        auto c = std::make_unique<WkTimeChartLogic>(ctx.context(), dataType);
        c->loadIfNeeded();
        return c;
    }
    // Writes the visible rows as one line: M and the month for a header, with + when it is open,
    // and d and the day for a session. "M3 M4+ d9" is March closed, then April open with one
    // session on the 9th.
    static std::string rows(const WkTimeDatesLogic& t) {
        std::string out;
        for (int r = 0; r < t.rowCount(); ++r) {
            if (!out.empty()) out += ' ';
            if (const LogMonth* m = t.monthAt(r))
                out += "M" + std::to_string(m->month) + (m->expanded ? "+" : "");
            else
                out += "d" + t.dayTexts(r).dayOfMonth;
        }
        return out;
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    kvtest::WkTimeTestLog log;
    const double today = day(2025, 6, 15);
};

TEST_F(WkTimeLogicTest, DecemberEndsAtNewYearAndEachSessionOfADayIsARow) {
    session(day(2024, 12, 31), 4, 3600, 300);
    session(day(2025, 1, 1), 1, 3600, 300);
    for (int n = 1; n <= 3; ++n) session(day(2024, 11, 5), n, 1800, 100);
    auto t = table(day(2024, 12, 31));
    // The session of 1 January belongs to 2025 and must not slip into December.
    EXPECT_EQ(rows(*t), "M11 M12+ d31");
    ASSERT_TRUE(t->select(0));
    // Opening November leaves December open, and the three sessions of 5 November keep a row each.
    EXPECT_EQ(rows(*t), "M11+ d5 d5 d5 M12+ d31");
    EXPECT_EQ(t->dayTexts(1).weekday, t->dayTexts(3).weekday);
    // Row 2 is now a session, not a header, so selecting it goes to the log instead of opening or
    // closing a month.
    ASSERT_TRUE(t->select(2));
    EXPECT_EQ(ctx.callsNamed("switchToWkLog").size(), 1u);
    // The same year again, then a year without November: every month closed.
    t->switchYear(1);
    // Year index 1 is 2024 and index 2 is 2025. Switching closes November, which was opened by
    // hand, and keeps December open.
    EXPECT_EQ(rows(*t), "M11 M12+ d31");
    t->select(1);
    t->switchYear(2);
    EXPECT_EQ(rows(*t), "M1");
}

TEST_F(WkTimeLogicTest, AMonthWithoutSessionsOpensTheLatestOneAndAnUnknownDateSelectsNothing) {
    session(day(2025, 3, 2), 1, 3600, 300);
    session(day(2025, 4, 9), 1, 3600, 300);
    auto t = table(0);
    // Today is in June, which has no sessions, so the table falls back to April, the last month
    // that has one.
    EXPECT_EQ(t->selectedMonth(), 4);
    EXPECT_EQ(rows(*t), "M3 M4+ d9");
    EXPECT_EQ(t->takeInitialRow(), std::nullopt);
    // One minute past midnight is the key of no stored session, so there is no row to start at.
    t = table(day(2025, 4, 9) + 60);
    EXPECT_EQ(t->takeInitialRow(), std::nullopt);
}

TEST_F(WkTimeLogicTest, ValueColumnsFollowTheDataTypeWithoutReadingAgain) {
    session(day(2025, 6, 2), 1, 3600, 300);
    session(day(2025, 6, 3), 1, 1200, 100, 1800, 150);
    auto t = table(0);
    ASSERT_EQ(rows(*t), "M6+ d2 d3");
    // Row 0 is the month header, so the two sessions are rows 1 and 2.
    auto noCardio = t->dayTexts(1), more = t->dayTexts(2);
    EXPECT_EQ(noCardio.total, "1:00:00");
    EXPECT_EQ(noCardio.cardio, "0");
    EXPECT_EQ(noCardio.rest, "1:00:00");
    // 1200 s in total less 1800 s of cardio would be negative; a time stops at 0, while the
    // calories below keep their sign (100 - 150 = -50).
    EXPECT_EQ(more.rest, "0");
    t->setDataType(1);
    more = t->dayTexts(2);
    EXPECT_EQ(more.total, "100");
    EXPECT_EQ(more.cardio, "150");
    EXPECT_EQ(more.rest, "-50");
    EXPECT_EQ(t->legendNames().size(), 3u);
    t->setDataType(2);
    // Lifted weight has no cardio part: the column is blank rather than 0, and the legend shrinks
    // to the unit.
    EXPECT_EQ(t->dayTexts(2).cardio, "");
    EXPECT_EQ(t->legendNames(),
              std::vector<std::string>{fnd::localized(t->wgtunit() == 1 ? "kg" : "lb")});
}

TEST_F(WkTimeLogicTest, SessionsOfOneDayChartAsOnePointAndNeighbouringDaysStayApart) {
    session(day(2025, 6, 10), 1, 1800, 100, 600, 50);
    session(day(2025, 6, 10), 3, 1200, 100, 1200, 50);
    session(day(2025, 6, 11), 1, 900, 100);
    auto c = chart(3);
    const auto built = c->build(false);
    ASSERT_EQ(built.series[0]->size(), 2u);
    // Both sessions of 10 June add up: 1800 + 1200 = 3000 s in total and 600 + 1200 = 1800 s of
    // cardio.
    EXPECT_EQ((*built.series[0])[0].y, 3000);
    EXPECT_EQ((*built.series[1])[0].y, 1800);
    // The second day has no cardio; on the first the rest is 1200 s.
    ASSERT_EQ(built.series[2]->size(), 2u);
    EXPECT_EQ((*built.series[2])[0].y, 1200);
    EXPECT_EQ(built.series[1]->size(), 1u);
    // The merge lasts: the next chart finds the same.
    EXPECT_EQ(c->rawLog().size(), 2u);
    EXPECT_EQ(c->build(true).series[0]->size(), 2u);
}

TEST_F(WkTimeLogicTest, APeriodIsLedInOnlyWhenItHasPoints) {
    session(day(2025, 5, 6), 1, 1800, 100, 1800, 100);
    auto c = chart(3);
    auto built = c->build(false);
    // 6 May lies before the period that ends on 15 June, and a session outside it draws nothing by
    // itself.
    for (const auto& s : built.series) EXPECT_TRUE(s->empty());

    session(day(2025, 6, 1), 1, 1800, 100, 1800, 100);
    c = chart(3);
    built = c->build(false);
    // With a point on 1 June in the period, the session of 6 May is added in front, so the line
    // comes in from the left.
    ASSERT_EQ(built.series[0]->size(), 2u);
    EXPECT_EQ((*built.series[0])[0].x, day(2025, 5, 6));
    // The total equals its cardio part: no rest.
    EXPECT_TRUE(built.series[2]->empty());
}

TEST_F(WkTimeLogicTest, LiftedWeightChartsItsTotalAlone) {
    session(day(2025, 6, 1), 1, 1800, 100);
    auto c = chart(3, 2);
    const auto built = c->build(false);
    EXPECT_TRUE(built.series[1]->empty());
    EXPECT_TRUE(built.series[2]->empty());
    EXPECT_EQ(c->legendNames().size(), 1u);
}

TEST_F(WkTimeLogicTest, TheWholeLogIsReadOnceAndLabelledByYearWhenOld) {
    session(day(2020, 3, 1), 1, 1800, 100);
    session(day(2025, 6, 1), 1, 1800, 100);
    auto c = chart(1);
    EXPECT_FALSE(c->times().limit3Y());
    // The session of 2020 is outside this period and has not been read yet.
    EXPECT_EQ(c->rawLog().size(), 1u);
    c->switchPeriod(0);
    EXPECT_EQ(c->rawLog().size(), 2u);
    EXPECT_EQ(ctx.historyState.lastExHistoryChartPeriod, 0);
    c->switchPeriod(2);
    c->switchPeriod(0);
    // Going back to the whole log must not add its sessions a second time.
    EXPECT_EQ(c->rawLog().size(), 2u);
    EXPECT_EQ(c->build(false).xLblFormat, "y");
    EXPECT_EQ(c->yLabel(5400), "1:30:00");
}

// The time axis's labels read as the table's times: a grid of half minutes never shows "00"
// twice.
TEST_F(WkTimeLogicTest, TimeAxisLabelsAreDistinctTimesWithoutALeadingZero) {
    auto c = chart(3);
    const std::pair<double, const char*> labels[] = {
        {0, "0"}, {30, "0:30"}, {60, "1:00"}, {720, "12:00"}, {5400, "1:30:00"}};
    for (const auto& [seconds, text] : labels) EXPECT_EQ(c->yLabel(seconds), text) << seconds;
}

}  // namespace
