#include <gtest/gtest.h>

#include <string>

#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogDatesController.h"
#include "Platform/foundation/Calendar.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/HistoryDisplayTest.h"

namespace {

// An exercise logged three times lately, its history opened as the last view was.
class ExHistoryDisplayTest : public HistoryDisplayTest {
  protected:
    void openHistoryOfALoggedExercise() {
        auto ex = kvtest::ExHistoryTestLog::firstOfType(*app->kv(), 2);
        ASSERT_TRUE(ex);
        kvtest::ExHistoryTestLog log(*app->kv(), ex);
        const fnd::Calendar cal = fnd::Calendar::current();
        const double today = cal.startOfDay(clock.now());
        for (int daysAgo : {9, 5, 2})
            ASSERT_TRUE(log.log(cal.adding(today, fnd::Calendar::Unit::Day, -daysAgo), 1,
                                {{40.0 + daysAgo, 10}, {50, 8}}));
        // As the pages that lead to the history do: the exercise made current, then the opener
        // of the last history view.
        app->exLoadIdn(ex->idn, 0);
        if (app->state().lastExHistoryViewType == 1)
            app->showExLogDates(0);
        else
            app->showExLogChart();
        loop.advance(1);
    }
};

TEST_P(ExHistoryDisplayTest, TheHistoryOpensAsATableThenAsAChartWhosePeriodRedrawsIt) {
    app->state().lastExHistoryViewType = 1;
    app->state().lastExHistoryStatsType = 4;
    openHistoryOfALoggedExercise();
    ASSERT_NE(top<ExLogDatesController>(), nullptr);
    EXPECT_GE(shown(client->tree(), "cellDay").size(), 1u);
    snapshot("ExHistoryApp", "table");

    tapSegment("sgmView", 1, 3);
    auto* chart = top<ExLogChartController>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(app->state().lastExHistoryViewType, 0);
    const std::string before = chartDrawing();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(client->body("img/" + before + ".png").substr(1, 3), "PNG");
    snapshot("ExHistoryApp", "chart");

    tapSegment("sgmPeriod", chart->logic().period() == 1 ? 2 : 1, 4);
    EXPECT_NE(chartDrawing(), before);
    snapshot("ExHistoryApp", "chart-period");

    tapSegment("sgmView", 0, 3);
    ASSERT_NE(top<ExLogDatesController>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, ExHistoryDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
