/*
 * Runs a chart in a test window and looks at it from outside, through the display's client, as
 * well as through its delegate. Touches arrive either as events posted to the display or from the
 * test driver. The chart turns them into a selected time, which the delegate records, and moves
 * its selection line there. The tests then compare the recorded times with the line's frame, read
 * from the display's tree or from the chart itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/GraphView.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/ui/UiTest.h"

using nlohmann::json;

namespace {

// Returns no label texts of its own; it is here to keep the selected times in the order they are
// reported.
struct SelectedTimes : GraphViewDelegate {
    std::vector<double> times;
    std::optional<std::string> yLblForValue(GraphView&, double) override { return std::nullopt; }
    std::optional<std::string> xLblForDate(GraphView&, double) override { return std::nullopt; }
    void onSelectTime(GraphView&, double time) override { times.push_back(time); }
};

// A chart of 1000 to 3000 s at (0, 100) in a test window, shown by the display: window x = 115
// is 2000 s, 10 points are 100 s.
class GraphViewDisplay : public UiTest {
  protected:
    void SetUp() override {
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        auto chart = std::make_shared<GraphView>(gfx::Rect{0, 100, 230, 235});
        chart->setIdentifier("chart");
        chart->setData1(std::make_shared<const std::vector<GraphPoint>>(
            std::vector<GraphPoint>{{1000, 70}, {2000, 75}, {3000, 80}}));
        chart->setMinTime(1000);
        chart->setMaxTime(3000);
        chart->setDelegate(&reports);
        chart->setVLineVisible(true);
        // Has to follow the setters above, since the scales are worked out here from the data and
        // the time range.
        chart->refresh();
        root->view().addSubview(chart);
        // A plain pointer for the tests; the chart is kept alive by the root's view once the local
        // pointer is gone.
        graph = chart.get();
        driver->settle();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }

    // Posts one event, lets the loop finish the work it caused and only then reads the tree, so
    // the tree shows the result. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    json play(const json& event) {
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.runUntilIdle();
        return client->tree();
    }

    std::shared_ptr<ui::ViewController> root;
    GraphView* graph = nullptr;
    SelectedTimes reports;
    ui::Display display;
    std::unique_ptr<DisplayClient> client;
};

}  // namespace

TEST_F(GraphViewDisplay, ChartIsShownAsItsPictureWithTheLineAbove) {
    const json tree = client->tree();
    const auto* chart = DisplayClient::named(tree, "chart");
    ASSERT_TRUE(chart);
    const auto picture = client->pictureOf(tree, *chart);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(DisplayClient::isPlain(*picture));
    // Stops the test here if the count is wrong, because the next line indexes the first child.
    // That child is the selection line, hidden until a time is selected.
    ASSERT_EQ((*chart)["children"].size(), 1u);
    EXPECT_EQ((*chart)["children"][0]["hidden"], true);
}

TEST_F(GraphViewDisplay, TapSelectsTheTimeUnderTheFinger) {
    const json tree = play({{"type", "tap"}, {"x", 115}, {"y", 200}});
    EXPECT_EQ(reports.times, (std::vector<double>{2000}));
    const auto* chart = DisplayClient::named(tree, "chart");
    ASSERT_TRUE(chart);
    const json& line = (*chart)["children"][0];
    // A visible view has no "hidden" entry at all, so its absence is tested instead of a false
    // value.
    EXPECT_FALSE(line.contains("hidden"));
    // The line is 3 points wide and centred on the finger: 115 - 1 = 114.
    EXPECT_EQ(line["frame"], json::array({114, 10, 3, 200}));
}

TEST_F(GraphViewDisplay, DriverDragMovesTheSelection) {
    ASSERT_TRUE(driver->drag(*graph, {65, 100}, {165, 120}, 4)) << driver->lastError();
    // No tick passed during the drag: the place where the finger was lifted is reported.
    EXPECT_EQ(reports.times, (std::vector<double>{2500}));
    EXPECT_EQ(graph->vLine().frame().x, 164);
    EXPECT_FALSE(graph->vLine().isHidden());
    // A later tick must not report the same time again.
    loop.advance(1);
    EXPECT_EQ(reports.times.size(), 1u);
}

TEST_F(GraphViewDisplay, DisplayDragMovesTheSelection) {
    play({{"type", "touch"}, {"phase", "began"}, {"x", 65}, {"y", 200}});
    loop.advance(0.1);
    EXPECT_EQ(reports.times, (std::vector<double>{1500}));
    play({{"type", "touch"}, {"phase", "moved"}, {"x", 90}, {"y", 210}});
    // Two moves fall between ticks. Only the latest place is reported: x = 115 gives 2000, and the
    // 1750 of x = 90 never appears.
    play({{"type", "touch"}, {"phase", "moved"}, {"x", 115}, {"y", 220}});
    loop.advance(0.1);
    EXPECT_EQ(reports.times, (std::vector<double>{1500, 2000}));
    // Lifting the finger reports at once, without waiting for a tick: 1000 + (165 - 15) * 10 =
    // 2500.
    const json tree = play({{"type", "touch"}, {"phase", "ended"}, {"x", 165}, {"y", 220}});
    EXPECT_EQ(reports.times, (std::vector<double>{1500, 2000, 2500}));
    const auto* chart = DisplayClient::named(tree, "chart");
    ASSERT_TRUE(chart);
    EXPECT_EQ((*chart)["children"][0]["frame"], json::array({164, 10, 3, 200}));
}
