/*
 * Plays the exercise history on a simulated phone and tablet, from the table of logged days
 * through the chart to the comparison with other users. A test first writes the view type it wants
 * into the history selection, then calls the fixture's helper, which logs an exercise and opens
 * the view that the selection names. From there the tests tap segments through the display client
 * and check the top controller and the picture that was drawn. The comparison test also runs a
 * loopback server that serves generated statistics, so its route must stand before the tap that
 * leads to the download.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogCompareController.h"
#include "Classes/history/ExLogDatesController.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/HistorySelection.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/NetworkStatus.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/HistoryDisplayTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/LoopbackPeer.h"

namespace {

// An exercise logged three times lately, its history opened as the last view was.
class ExHistoryDisplayTest : public HistoryDisplayTest {
  protected:
    // The caller must have set lastExHistoryViewType beforehand, because the branch at the end
    // reads it to choose the screen. A failed assertion here leaves just this helper, which is why
    // the tests check the top controller after it.
    void openHistoryOfALoggedExercise() {
        ex = kvtest::ExHistoryTestLog::firstOfType(*app->kv(), 2);
        ASSERT_TRUE(ex);
        kvtest::ExHistoryTestLog log(*app->kv(), ex);
        const fnd::Calendar cal = fnd::Calendar::current();
        const double today = cal.startOfDay(clock.now());
        // Three days are logged, oldest first. The weight of the first set depends on the day, 49,
        // 45 and 42 for 9, 5 and 2 days ago, so the days differ while the second set stays 50 by
        // 8.
        for (int daysAgo : {9, 5, 2})
            ASSERT_TRUE(log.log(cal.adding(today, fnd::Calendar::Unit::Day, -daysAgo), 1,
                                {{40.0 + daysAgo, 10}, {50, 8}}));
        // As the pages that lead to the history do: the exercise made current, then the opener
        // of the last history view.
        app->screenContext().open.exlib.exLoadIdn(ex->idn, 0);
        if (app->historyOpeners().state().lastExHistoryViewType == 1)
            app->screenContext().open.history.showExLogDates(0);
        else
            app->screenContext().open.history.showExLogChart();
        loop.advance(1);
    }

    std::shared_ptr<Exercise> ex;
};

TEST_P(ExHistoryDisplayTest, TheHistoryOpensAsATableThenAsAChartWhosePeriodRedrawsIt) {
    historySelection(app->historyOpeners()).lastExHistoryViewType = 1;
    historySelection(app->historyOpeners()).lastExHistoryStatsType = 4;
    openHistoryOfALoggedExercise();
    ASSERT_NE(top<ExLogDatesController>(), nullptr);
    EXPECT_GE(shown(client->tree(), "cellDay").size(), 1u);
    snapshot("ExHistoryApp", "table");

    tapSegment("sgmView", 1, 3);
    auto* chart = top<ExLogChartController>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(app->historyOpeners().state().lastExHistoryViewType, 0);
    const std::string before = chartDrawing();
    ASSERT_FALSE(before.empty());
    // A PNG file starts with one non-ASCII byte followed by the letters PNG, so the check skips
    // position 0.
    EXPECT_EQ(before.substr(1, 3), "PNG");
    snapshot("ExHistoryApp", "chart");

    // Tapping the period already chosen could leave the drawing as it was, so the tap goes to
    // another one: segment 2 when the period is 1, segment 1 otherwise.
    tapSegment("sgmPeriod", chart->logic().period() == 1 ? 2 : 1, 4);
    EXPECT_NE(chartDrawing(), before);
    snapshot("ExHistoryApp", "chart-period");

    tapSegment("sgmView", 0, 3);
    ASSERT_NE(top<ExLogDatesController>(), nullptr);
}

// Other users' statistics of the exercise: men of 30-35 and of all ages, 40 to 100 kg.
std::string cmpStatisticsOf(int exId) {
    std::string text;
    // Values run 40, 43 and so on to 100, which makes 21 records for each of the three kinds, 63
    // in all.
    for (int kind = 0; kind < 3; ++kind)
        for (int value = 40; value <= 100; value += 3) {
            // A record holds 80 counts joined by ~, zero except at positions 19 and 39. The added
            // 1 keeps those two above zero: value 40 gives 1 + 40 % 7 = 6, and value 49 still
            // gives 1.
            std::string counts;
            for (int bucket = 0; bucket < 80; ++bucket)
                counts += (bucket ? "~" : "") +
                          std::to_string(bucket == 19 || bucket == 39 ? 1 + value % 7 : 0);
            text += std::to_string(exId) + "," + std::to_string(kind) + "," +
                    std::to_string(value) + "," + std::to_string(value % 6) + "," + counts + ";";
        }
    const auto gz = gzipDeflate({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return gz ? std::string(gz->begin(), gz->end()) : std::string();
}

TEST_P(ExHistoryDisplayTest, TheComparisonDownloadsOtherUsersStatisticsAndShowsTheirChart) {
    kvtest::LoopbackPeer peer;
    fnd::Settings::shared().replace({{"vendorServerUrl", peer.url()}});
    net::NetworkStatus::setOverride(true);
    app->prefs().userInfos[0]->age = 33;
    app->prefs().userInfos[0]->gender = 0;
    app->prefs().prefs.srvStatsOn = -1;
    historySelection(app->historyOpeners()).lastExHistoryViewType = 0;
    historySelection(app->historyOpeners()).lastExHistoryStatsType = 0;
    openHistoryOfALoggedExercise();
    const std::string exFile = "kvteam_ex" + std::to_string(ex->idn) + ".txt.gz";
    // Every file the comparison fetches is a readable statistics file; the exercise's holds its
    // statistics.
    peer.route("GET", "/kvteam/*", [exFile, id = ex->idn](const kvtest::PeerRequest& request) {
        // The exercise's own file carries its idn, while other paths get records for exercise 0.
        return kvtest::PeerReply{200, cmpStatisticsOf(request.path == "/kvteam/" + exFile ? id : 0),
                                 "application/gzip"};
    });
    ASSERT_NE(top<ExLogChartController>(), nullptr);

    tapSegment("sgmView", 2, 3);
    ASSERT_NE(shownAlert(client->tree()), nullptr);
    post({{"type", "answer"}, {"title", fnd::Bundle::main().localizedString("Yes")}});
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [this] {
            // The cast gives null while another screen is on top, and the controls may still be
            // disabled after the comparison appears, so both are awaited before the page is read.
            auto* screen = top<ExLogCompareController>();
            return screen && screen->controlsEnabled();
        },
        20))
        << peer.requestCount() << " requests; top "
        << (top<ExLogCompareController>() ? "comparison" : "other") << "\n"
        << client->tree().dump(1).substr(0, 3000);
    loop.advance(1);
    const auto requests = peer.requests();
    // Two at a time: the exercise's file and the measurements' arrive in either order.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [&exFile](const auto& r) { return r.path == "/kvteam/" + exFile; }));

    const json tree = client->tree();
    const auto page = shown(tree, "webView");
    ASSERT_EQ(page.size(), 1u);
    const std::string html = (*page[0].node)["html"].get<std::string>();
    const std::string mark = "<img src='";
    const size_t at = html.find(mark);
    ASSERT_NE(at, std::string::npos) << html;
    const std::string src =
        html.substr(at + mark.size(), html.find('\'', at + mark.size()) - at - mark.size());
    // The address is relative to the page's base in the bundle's folder.
    ASSERT_NE(src.find("files/"), std::string::npos) << src;
    const std::string served = src.substr(src.find("files/"));
    EXPECT_NE(served.find("files/documents/kvteam/graph/cmp"), std::string::npos) << src;
    EXPECT_EQ(client->body(served).substr(1, 3), "PNG");
    // The bars stay as the chart left them.
    EXPECT_FALSE(app->navController()->isNavigationBarHidden());
    snapshot("ExHistoryApp", "compare");
    // The network override and the settings are shared by the whole process, so they are put back
    // for the tests that follow.
    net::NetworkStatus::setOverride(std::nullopt);
    fnd::Settings::shared().replace({});
}

INSTANTIATE_TEST_SUITE_P(Devices, ExHistoryDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
