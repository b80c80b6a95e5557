#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogDatesController.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/myapp/MyAppDisplayTest.h"

using nlohmann::json;

namespace {

// An exercise logged three times this month, its history opened as the last view was, on the phone of 375
// points or the tablet; texts measured as the program measures them.
class ExHistoryDisplayTest : public MyAppDisplayTest,
                             public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        const bool tablet = std::string(GetParam()) == "tablet";
        ui::Device::setProfile(tablet ? ui::DeviceProfile::tablet768x1024()
                                      : ui::DeviceProfile::phone375x667());
        gfx::setTextMeasurer(&textMeasurer);
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        gfx::setTextMeasurer(&measurer);
    }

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
        // The home screen shows the bar before it opens a screen.
        app->navController()->setNavigationBarHidden(false);
        if (app->state().lastExHistoryViewType == 1)
            app->showExLogDates(0);
        else
            app->showExLogChart();
        loop.advance(1);
    }
    template <class T>
    T* top() {
        return dynamic_cast<T*>(app->navController()->topViewController());
    }
    // The picture the display shows for the chart.
    std::string chartDrawing() {
        const json tree = client->tree();
        const auto graph = shown(tree, "graph");
        if (graph.size() != 1 || !graph[0].node->contains("drawing")) return {};
        return (*graph[0].node)["drawing"].get<std::string>();
    }
    // Taps a segment of a shown segmented control where it is drawn.
    void tapSegment(const std::string& name, int index, int count) {
        const json tree = client->tree();
        const auto nodes = shown(tree, name);
        ASSERT_EQ(nodes.size(), 1u) << name;
        const auto& s = nodes[0];
        post({{"type", "tap"},
              {"x", s.x + s.width * (index + 0.5) / count},
              {"y", s.y + s.height / 2}});
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            *app->window(),
            (out / ("ExHistoryApp-" + std::string(GetParam()) + "-" + state + ".png")).string()));
    }
    gfx::CairoTextMeasurer textMeasurer;
};

TEST_P(ExHistoryDisplayTest, TheHistoryOpensAsATableThenAsAChartWhosePeriodRedrawsIt) {
    app->state().lastExHistoryViewType = 1;
    app->state().lastExHistoryStatsType = 4;
    openHistoryOfALoggedExercise();
    auto* table = top<ExLogDatesController>();
    ASSERT_NE(table, nullptr);
    EXPECT_GE(shown(client->tree(), "cellDay").size(), 1u);
    snapshot("table");

    tapSegment("sgmView", 1, 3);
    auto* chart = top<ExLogChartController>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(app->state().lastExHistoryViewType, 0);
    const std::string before = chartDrawing();
    ASSERT_FALSE(before.empty());
    const std::string png = client->body("img/" + before + ".png");
    EXPECT_EQ(png.substr(1, 3), "PNG");
    snapshot("chart");

    tapSegment("sgmPeriod", chart->logic().period() == 1 ? 2 : 1, 4);
    EXPECT_NE(chartDrawing(), before);
    snapshot("chart-period");

    tapSegment("sgmView", 0, 3);
    ASSERT_NE(top<ExLogDatesController>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, ExHistoryDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
