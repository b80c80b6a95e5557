/*
 * Opens the workout totals through their opener and switches from table to chart, then to another
 * data type. The stored view type decides which screen comes first, and the switch has to update
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/HistorySelection.h"
#include "Classes/history/WkTimeChartController.h"
#include "Classes/history/WkTimeDatesController.h"
#include "Platform/foundation/Calendar.h"
#include "tests/history/WkTimeTestLog.h"
#include "tests/myapp/HistoryDisplayTest.h"

namespace {

using WkTimeDisplayTest = HistoryDisplayTest;

// The workout totals open as the last history view was (the table), turn into the chart, whose
// picture follows the data type.
TEST_P(WkTimeDisplayTest, TheTotalsOpenAsATableThenAsAChartThatFollowsTheDataType) {
    kvtest::WkTimeTestLog log(*app->kv());
    const fnd::Calendar cal = fnd::Calendar::current();
    const double today = cal.startOfDay(clock.now());
    // The values differ by day: 6, 3 and 1 days ago give 5400, 4500 and 3900 for the first varying
    // number and 440, 320 and 240 for the second. Their proportions differ too, so the two charts
    // have different shapes.
    for (int daysAgo : {6, 3, 1})
        ASSERT_TRUE(log.log(cal.adding(today, fnd::Calendar::Unit::Day, -daysAgo), 1,
                            3600 + daysAgo * 300, 200.0 + daysAgo * 40, 1200, 100));
    // Set before opening, because 1 selects the table. The chart stores 0 below.
    historySelection(app->historyOpeners()).lastExHistoryViewType = 1;
    app->screenContext().open.history.showWkTimeDates(0, 0);
    loop.advance(1);
    ASSERT_NE(top<WkTimeDatesController>(), nullptr);
    EXPECT_GE(shown(client->tree(), "cellDay").size(), 1u);
    snapshot("WkTimeApp", "table");

    tapSegment("sgmView", 1, 2);
    ASSERT_NE(top<WkTimeChartController>(), nullptr);
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 0);
    const std::string before = chartDrawing();
    // Without a first drawing, the later comparison would prove nothing about the data type.
    ASSERT_FALSE(before.empty());
    snapshot("WkTimeApp", "chart");

    tapSegment("sgmDataType", 1, 3);
    EXPECT_EQ(top<WkTimeChartController>()->logic().dataType(), 1);
    EXPECT_NE(chartDrawing(), before);
    snapshot("WkTimeApp", "chart-calories");
}

INSTANTIATE_TEST_SUITE_P(Devices, WkTimeDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
