/*
 * Checks what the measurement chart is given to draw: the period and its ticks, the points, the
 * goal line and the label texts. Each test writes weights or goals into the model first and then
 * creates the logic, chooses a period or units and calls build, whose argument picks loose (true)
 * or dense (false) ticks. The chosen period is kept in the shared measure state, so it carries
 * over to the next logic created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/measure/MsrLogChartLogic.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Locale.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// One day in the seconds that dates are counted in.
constexpr double kChartDay = 86400;

class MsrLogChartLogicTest : public ::testing::Test {
  protected:
    // The comma expression sets en_US before ctx is built, and locale, declared first, has by then
    // kept the old value.
    MsrLogChartLogicTest() : locale(fnd::Locale::current()), ctx((setLocale(), KV_BUNDLE_DIR)) {
        fnd::Bundle::main().setLanguage("en");
        today = ctx.model().tdDate();
    }
    ~MsrLogChartLogicTest() override { fnd::Locale::setCurrent(locale); }
    static void setLocale() { fnd::Locale::setCurrent("en_US"); }
    void save(int idn, double date, double val) {
        Msr msr;
        msr.idn = idn;
        msr.date = date;
        msr.val = val;
        msr.units = 1;
        ASSERT_TRUE(ctx.model().measurements().msrSave(msr));
    }
    // Steps back by calendar years, so leap days do not shift the date, and then adds an hour.
    double yearsAgo(int years) {
        return fnd::Calendar::current().adding(today, fnd::Calendar::Unit::Year, -years) + 3600;
    }
    static int monthOf(double t) { return fnd::Calendar::current().components(t).month; }

    std::string locale;
    kvtest::TestScreenContext ctx;
    double today = 0;
};

}  // namespace

TEST_F(MsrLogChartLogicTest, TheWholeLogIsLabelledByYearsOrByMonthsOfThreeYears) {
    // A value five years old lifts the three-year limit, which gives yearly labels.
    save(0, yearsAgo(5), 90);
    save(0, today - 10 * kChartDay, 80);
    MsrLogChartLogic old(ctx.context(), 0, 0);
    ASSERT_EQ(old.period(), 0);
    EXPECT_FALSE(old.limit3Y());
    const auto loose = old.build(true);
    EXPECT_EQ(loose.xLblFormat, "y");
    ASSERT_GE(loose.ticks.size(), 4u);
    for (double t : loose.ticks) EXPECT_EQ(monthOf(t), 1);
    // Dense ticks every six months: only the Januaries are labelled.
    const auto dense = old.build(false);
    ASSERT_GE(dense.ticks.size(), 9u);
    int labelled = 0;
    for (double t : dense.ticks) labelled += old.xLabel(t) ? 1 : 0;
    // Januaries alternate with the ticks between them, so nine ticks carry five labels: (9 + 1) /
    // 2.
    EXPECT_EQ(labelled, static_cast<int>(dense.ticks.size() + 1) / 2);
    EXPECT_EQ(loose.points->size(), 2u);

    MsrLogChartLogic young(ctx.context(), 15, 0);  // height: nothing logged
    EXPECT_TRUE(young.limit3Y());
    const auto months = young.build(true);
    EXPECT_EQ(months.xLblFormat, "yyM");
    ASSERT_GE(months.ticks.size(), 2u);
    // Ticks run from the newest back, so the first minus the second is positive: January 2024 and
    // July 2023 give 12 + 1 - 7 = 6 months.
    auto gap = [](const std::vector<double>& ticks) {
        const auto a = fnd::Calendar::current().components(ticks[0]);
        const auto b = fnd::Calendar::current().components(ticks[1]);
        return (a.year - b.year) * 12 + a.month - b.month;
    };
    EXPECT_EQ(gap(months.ticks), 6);
    EXPECT_EQ(gap(young.build(false).ticks), 3);
}

TEST_F(MsrLogChartLogicTest, TheLineEntersFromTheValueBeforeThePeriod) {
    save(0, today - 40 * kChartDay, 82);
    save(0, today - 20 * kChartDay, 81);
    save(0, today - 5 * kChartDay, 80);
    MsrLogChartLogic logic(ctx.context(), 0, 0);
    logic.switchPeriod(3);
    const auto chart = logic.build(true);
    // Period 3 covers 30 days. The value of 40 days ago lies outside but is still the first point,
    // so the line does not begin at the value of 20 days ago.
    EXPECT_EQ(chart.tmMin, today - 30 * kChartDay);
    ASSERT_EQ(chart.points->size(), 3u);
    EXPECT_EQ((*chart.points)[0].x, today - 40 * kChartDay);
    EXPECT_EQ((*chart.points)[0].y, 82);
    // The period chosen is the next chart's.
    EXPECT_EQ(ctx.measureState.lastMsrHistoryChartPeriod, 3);
    EXPECT_EQ(MsrLogChartLogic(ctx.context(), 0, 0).period(), 3);
}

TEST_F(MsrLogChartLogicTest, AllYearsComeBackAfterAReload) {
    save(0, yearsAgo(4), 95);
    save(0, today - 3 * kChartDay, 80);
    // Set before the logic is created, which takes its first period from here.
    ctx.measureState.lastMsrHistoryChartPeriod = 1;
    MsrLogChartLogic logic(ctx.context(), 0, 0);
    EXPECT_FALSE(logic.maxRawLog());
    // The weight of four years ago is missing even as the point before the period, because the log
    // is loaded in part.
    EXPECT_EQ(logic.build(true).points->size(), 1u);
    logic.switchPeriod(0);
    EXPECT_TRUE(logic.maxRawLog());
    EXPECT_EQ(logic.build(true).points->size(), 2u);
    logic.switchPeriod(3);
    save(0, today - kChartDay, 79);
    // Reloading under a short period must not leave the log cut short: back at period 0 the points
    // are 95, 80 and 79.
    logic.load();
    logic.switchPeriod(0);
    EXPECT_EQ(logic.build(true).points->size(), 3u);
}

TEST_F(MsrLogChartLogicTest, TheRightSidesGoalIsDrawnInTheUnitsShown) {
    // Third and fourth come the short goal's value and date. The left side (11) gets other numbers
    // than the right (12), so a mix-up would show: 25.4 cm is 10 in, 30 cm would be 11.81.
    ctx.model().measurements().msrgoalsRef()[11] = {0, 0, 30, today + 10 * kChartDay, 0, 0};
    ctx.model().measurements().msrgoalsRef()[12] = {0, 0, 25.4, today + 20 * kChartDay, 0, 0};
    MsrLogChartLogic logic(ctx.context(), 11, 2);
    logic.setSelectedUnits(0);
    const auto chart = logic.build(true);
    EXPECT_NEAR(chart.goal.shortval, 10, 1e-9);
    EXPECT_EQ(chart.goal.shortdt, today + 20 * kChartDay);
    EXPECT_EQ(chart.goal.longval, 0);
    EXPECT_EQ(logic.goalTexts().value, "10.00");
}

TEST_F(MsrLogChartLogicTest, TheAverageSidesGoalLineIsTheHeadersGoal) {
    ctx.model().measurements().msrgoalsRef()[11] = {
        36, today - 5 * kChartDay, 37, today + 10 * kChartDay, 0, 0};
    ctx.model().measurements().msrgoalsRef()[12] = {0, 0, 38, today + 20 * kChartDay, 0, 0};
    MsrLogChartLogic logic(ctx.context(), 11, 1);
    logic.setSelectedUnits(1);
    const auto chart = logic.build(true);
    EXPECT_EQ(logic.goalTexts().value, "37.50");
    // The mean of 37 and 38. The date expected next is the left side's, here also the earlier one.
    EXPECT_NEAR(chart.goal.shortval, 37.5, 1e-9);
    EXPECT_EQ(chart.goal.shortdt, today + 10 * kChartDay);
    // The start of the left side, which the right side has not.
    EXPECT_NEAR(chart.goal.startval, 36, 1e-9);
}

TEST_F(MsrLogChartLogicTest, LabelsOfValuesWithoutUnitLoseTheirDecimalsAbove1000) {
    MsrLogChartLogic logic(ctx.context(), 21, 0);
    EXPECT_EQ(logic.yLabel(999.5), "999.50");
    // The axis label drops its decimals here, while 999.5 above keeps two.
    EXPECT_EQ(logic.yLabel(1500.25), "1500");
    // The header's goal keeps them up to 10000.
    EXPECT_EQ(logic.valueText(1500.25), "1500.25");
    MsrLogChartLogic weight(ctx.context(), 0, 0);
    // Weight has a unit and keeps one decimal even above 1000.
    EXPECT_EQ(weight.yLabel(1500.25), "1500.2");
}
