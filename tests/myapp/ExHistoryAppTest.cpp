/*
 * Stores three days of logs for one weight exercise, opens its details page in the running program
 * and reads the history table from the page's html. The logs have to be stored before the page is
 * opened. They differ in weight and in number of sets, so the html shows which of them were taken.
 */
#include <memory>
#include <string>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/history/ExHistoryHtml.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/WebView.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/screens/LogInvariants.h"

namespace {

class ExHistoryAppTest : public MyAppTest {
  protected:
    void SetUp() override { ASSERT_TRUE(launch()); }
};

// The details page pushed for an exercise with logs shows its last two in the application's
// history table, under the information.
TEST_F(ExHistoryAppTest, TheDetailsPageShowsTheLastTwoLogsInTheHistoryTable) {
    KVModel& kv = *app->kv();
    std::shared_ptr<Exercise> weights;
    // Takes the first exercise of type 2 without wgtx2 and with neither of the bits 2048 and 4096
    // (together 6144) in logvals.
    for (int idn = 1; idn < 400 && !weights; ++idn) {
        auto ex = kv.exercises().exByIdn(idn, true);
        if (ex && ex->exType == 2 && !ex->wgtx2 && (ex->logvals & 6144) == 0) weights = ex;
    }
    ASSERT_TRUE(weights);
    // Counting back from the start of the day puts each log on a day of its own.
    const double today = fnd::Calendar::current().startOfDay(kv.tdDate());
    // Yesterday gets one set of 70, the day before two sets of 80 with 5 and 4 repetitions, and
    // the third day back three sets of 90.
    for (int i = 1; i <= 3; ++i) {
        ELDay logged;
        logged.setDateTimeForDate(today - i * 86400.0, 1);
        logged.moves.emplace();
        auto m = std::make_shared<WMove>(logged.date, 1, weights);
        m->wgtunit = 1;
        m->sets.emplace();
        for (int s = 0; s < i; ++s) {
            auto set = std::make_shared<WSet>();
            set->weight = 60 + 10 * i;
            set->reps = 5 - s;
            m->sets->push_back(set);
        }
        // Called once the sets are in the move, and the day's sums follow when the move is in the
        // day; the store gets the day last.
        m->collectActLogVals();
        logged.moves->push_back(m);
        logged.setDate(logged.date);
        kvtest::LogInvariants::sumSets(logged);
        ASSERT_TRUE(kv.log().exlogELDayReplace(logged));
    }
    app->screenContext().open.exlib.exLoadIdn(weights->idn, 0);
    app->addViewController(std::make_shared<ExDetailsController>(app->screenContext(), false));
    loop.advance(1);
    auto* page = dynamic_cast<ExDetailsController*>(app->navController()->topViewController());
    ASSERT_TRUE(page);
    const std::string& html = page->webView()->html();
    // The searches below start here, so a match in the exercise's information above the table does
    // not count.
    const size_t table = html.find("<div class=tblStats><table class=tblhist");
    ASSERT_NE(table, std::string::npos) << html;
    EXPECT_NE(html.find("<div class=divTitle>Last 2 logs</div><div class=divMore></div>", table),
              std::string::npos);
    // Two columns: the newest log's one set and the other's two; rows coloured for two sets.
    EXPECT_NE(html.find(">80<", table), std::string::npos);
    EXPECT_NE(html.find(">70<", table), std::string::npos);
    // 90 is the weight of the oldest log, which has to stay out of a table of two.
    EXPECT_EQ(html.find(">90<", table), std::string::npos);
    EXPECT_NE(
        html.find("<th bgcolor=\"#" + ExHistoryHtml::colorForDate(1, 1, 2) + "\">2</th>", table),
        std::string::npos);
}

}  // namespace
