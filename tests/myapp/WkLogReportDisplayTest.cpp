/*
 * Opens the period and cardio reports from the closing rows of the log list and changes their
 * dates in the settings dialog. openReport() finds a report by the controller it leads to, html()
 * reads the page shown, and the model's start date confirms which period was applied. Expected
 * dates come from the same standard periods that the sessions are logged with.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/entities/WsUtils.h"
#include "Classes/history/PeriodController.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Window.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/myapp/HistoryDisplayTest.h"

using nlohmann::json;

namespace {

// The two reports of the workout log list, opened and changed in the browser.
class WkLogReportDisplayTest : public HistoryDisplayTest {
  protected:
    void snapshot(const std::string& state) {
        HistoryDisplayTest::snapshot("WkLogReportApp", state);
    }
    // An empty string stands for no web view. A check that some text is absent would pass on it,
    // so it needs a check for present text beside it.
    std::string html() {
        const json tree = client->tree();
        const auto nodes = shown(tree, "webView");
        return nodes.empty() ? std::string() : (*nodes[0].node)["html"].get<std::string>();
    }
    // Taps the list's closing rows (year, cardio, period) until one opens the screen T; false
    // when none does.
    template <class T>
    bool openReport() {
        // With the rows in the order year, cardio, period, a search for the period report opens
        // and pops the first two and returns true at row 2. After a miss the list is on top again,
        // and the next round reads a new tree and scrolls down again.
        for (std::size_t row = 0; row < 3; ++row) {
            // The report rows close the list.
            const json tree = client->tree();
            const auto table = shown(tree, "tbl");
            if (table.empty()) return false;
            post({{"type", "scroll"}, {"view", (*table[0].node)["id"]}, {"dx", 0}, {"dy", 2000}});
            tapNamed("cellReport", row);
            if (dynamic_cast<T*>(app->navController()->topViewController())) return true;
            app->navController()->popViewController(false);
            loop.advance(0.5);
        }
        return false;
    }
};

// One session lies in the current week and one before it, so the week's report shows only the
// first. Whether the month's report shows the second depends on the calendar.
TEST_P(WkLogReportDisplayTest, TheProRowShowsTheWeekAndTheMonthPresetRebuildsIt) {
    kvtest::WkLogTestLog log(*app->kv());
    const KVPeriods periods = WsUtils::kvStandardPeriods();
    ASSERT_TRUE(log.log(periods.today, 1, kvtest::WkLogTestLog::kWeights, "Legs today"));
    // Before the week, in the month when the month started earlier.
    const double early = std::min(periods.monthStart, periods.weekStart - 86400);
    ASSERT_TRUE(log.log(early, 1, kvtest::WkLogTestLog::kWeights, "Early arms"));
    tapNamed("btnWkHist");
    ASSERT_TRUE(openReport<WkLogProController>());
    EXPECT_NE(html().find("Legs today"), std::string::npos);
    EXPECT_EQ(html().find("Early arms"), std::string::npos);
    EXPECT_FALSE(app->actIndShown());
    snapshot("pro-week");

    tapNamed("btnSettings");
    snapshot("pro-dialog");
    tapSegment("sgmPeriod", 3, 5);
    tapNamed("btnSave");
    auto* report = dynamic_cast<WkLogProController*>(app->navController()->topViewController());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->settingsButton()->title(ui::StateNormal), fnd::localized("msrSwDatesMonth"));
    EXPECT_EQ(report->model().tmFrom(), periods.monthStart);
    // Compares two truths, so the test holds on any day: the early session has to appear exactly
    // when it falls within the month.
    EXPECT_EQ(html().find("Early arms") != std::string::npos, early >= periods.monthStart);
    snapshot("pro-month");
}

// Cancelling the dialog has to leave the report on top, and the same controller then takes a new
// start date.
TEST_P(WkLogReportDisplayTest, TheCardioRowSumsTheWeeksCardio) {
    kvtest::WkLogTestLog log(*app->kv());
    const KVPeriods periods = WsUtils::kvStandardPeriods();
    ASSERT_TRUE(log.log(periods.today, 1, kvtest::WkLogTestLog::kCardio, "Run"));
    tapNamed("btnWkHist");
    ASSERT_TRUE(openReport<WkLogCardioController>());
    EXPECT_NE(html().find("end:ex:" + std::to_string(log.cardio()->idn)), std::string::npos);
    snapshot("cardio");
    tapNamed("btnSettings");
    snapshot("cardio-dialog");
    tapNamed("btnCancel");
    auto* report = dynamic_cast<WkLogCardioController*>(app->navController()->topViewController());
    ASSERT_NE(report, nullptr);

    // A period of more than a year, which the cardio report takes whole.
    tapNamed("btnSettings");
    tapNamed("edtFrom");
    const json tree = client->tree();
    const auto picker = shown(tree, "dtp");
    // A single picker makes sure that the date posted next goes to the field just tapped.
    ASSERT_EQ(picker.size(), 1u);
    post({{"type", "date"},
          {"view", (*picker[0].node)["id"]},
          {"date", periods.today - 400 * 86400.0}});
    tapNamed("btnSave");
    // The start has to come back exactly as posted, 400 * 86400 = 34,560,000 seconds before today,
    // so a report that shortened the period would fail here.
    EXPECT_EQ(report->model().tmFrom(), periods.today - 400 * 86400.0);
    EXPECT_NE(html().find("end:ex:"), std::string::npos);
    snapshot("cardio-range");
}

INSTANTIATE_TEST_SUITE_P(Devices, WkLogReportDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
