/*
 * Opens the year's summary from the end of the log list and follows one of its exercises to that
 * exercise's history. One logged session supplies the data, so the totals and exercise rows can be
 * counted exactly. The list has to be scrolled down before its closing rows are tapped.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogDatesController.h"
#include "Classes/history/ExLogForMuscleController.h"
#include "Classes/history/WkLogSummary.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Window.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/myapp/DeviceDisplayTest.h"

using nlohmann::json;

namespace {

// The year's summary and the cardio exercises of the log list, opened in the browser.
class WkLogSummaryDisplayTest : public DeviceDisplayTest {
  protected:
    void snapshot(const std::string& state) {
        DeviceDisplayTest::snapshot("WkLogSummaryApp", state);
    }
    ui::ViewController* top() { return app->navController()->topViewController(); }
    // Returns void because GoogleTest's ASSERT macros can only be used in functions without a
    // return value.
    void scrollListDown() {
        const json tree = client->tree();
        const auto table = shown(tree, "tbl");
        ASSERT_FALSE(table.empty());
        post({{"type", "scroll"}, {"view", (*table[0].node)["id"]}, {"dx", 0}, {"dy", 2000}});
    }
};

TEST_P(WkLogSummaryDisplayTest, TheYearRowSumsTheYearAndItsExercisesOpenTheirHistory) {
    kvtest::WkLogTestLog log(*app->kv());
    const auto now = fnd::Calendar::current().components(clock.now());
    ASSERT_TRUE(log.log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), 1,
                        kvtest::WkLogTestLog::kBoth, "Leg day"));
    tapNamed("btnWkHist");
    scrollListDown();
    // The year row comes first of the closing rows.
    tapNamed("cellReport", 0);
    auto* summary = dynamic_cast<WkLogSummary*>(top());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(shown(client->tree(), "cellTotals").size(), 1u);
    // The kBoth session gives two exercise rows, so index 1 below is the last of them.
    EXPECT_EQ(shown(client->tree(), "cellEx").size(), 2u);
    snapshot("year");
    tapNamed("cellEx", 1);
    // Either screen is accepted, since the history may open as a list of dates or as a chart.
    EXPECT_TRUE(dynamic_cast<ExLogDatesController*>(top()) != nullptr ||
                dynamic_cast<ExLogChartController*>(top()) != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, WkLogSummaryDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
