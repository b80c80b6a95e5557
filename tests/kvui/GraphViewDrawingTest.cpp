#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/GraphView.h"
#include "Classes/ui/GraphViewDateLabels.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Classes/ui/GraphViewSeries.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/LayoutLoader.h"
#include "tests/support/TempDir.h"

namespace {

GraphSeries seriesOf(std::vector<GraphPoint> points) {
    return std::make_shared<const std::vector<GraphPoint>>(std::move(points));
}

// Records what a series hands to the canvas.
struct SinkRecorder : GraphViewSeries::Sink {
    std::vector<std::pair<char, gfx::Point>> path;
    std::vector<GraphViewSeries::Dot> dots;
    void moveTo(gfx::Point p) override { path.push_back({'M', p}); }
    void lineTo(gfx::Point p) override { path.push_back({'L', p}); }
    void dot(const GraphViewSeries::Dot& d) override { dots.push_back(d); }
};

struct Labels : GraphViewDelegate {
    std::optional<std::string> yLblForValue(GraphView&, double v) override {
        if (v == 72) return std::string("72 kg");
        return std::nullopt;
    }
    std::optional<std::string> xLblForDate(GraphView&, double t) override {
        if (t == 0) return std::string("start");
        return std::nullopt;
    }
};

// A chart whose rectangle is 200 x 200 at (15, 10) with axes, (5, 5) without.
class GraphViewDrawing : public ::testing::Test {
  protected:
    void SetUp() override { gfx::setTextMeasurer(&measurer_); }
    void TearDown() override { gfx::setTextMeasurer(nullptr); }

    std::shared_ptr<GraphView> chartOf(std::vector<double> values, double secondsApart = 100) {
        std::vector<GraphPoint> points;
        for (size_t i = 0; i < values.size(); ++i) points.push_back({secondsApart * i, values[i]});
        auto graph = std::make_shared<GraphView>(gfx::Rect{0, 0, 230, 235});
        graph->setData1(seriesOf(points));
        graph->setMinTime(0);
        graph->setMaxTime(secondsApart * static_cast<double>(values.size() - 1));
        return graph;
    }

    static std::shared_ptr<gfx::Image> draw(GraphView& graph) {
        gfx::Canvas canvas(graph.bounds().size());
        graph.drawRect(canvas, graph.bounds());
        return canvas.makeImage();
    }

    gfx::FixedTextMeasurer measurer_;
};

bool isColor(const gfx::Color& c, double r, double g, double b) {
    return std::abs(c.red - r) < 0.02 && std::abs(c.green - g) < 0.02 &&
           std::abs(c.blue - b) < 0.02 && c.alpha > 0.98;
}

}  // namespace

TEST_F(GraphViewDrawing, DefaultsOfANewChart) {
    GraphView graph({0, 0, 100, 100});
    EXPECT_TRUE(graph.drawAxis());
    EXPECT_TRUE(graph.scaleCombined());
    EXPECT_FALSE(graph.skipZeros());
    EXPECT_TRUE(graph.drawLine2() && graph.drawCircles3());
    EXPECT_EQ(graph.midY1(), 0.5);
    EXPECT_EQ(graph.scaleY3(), 1.0);
    EXPECT_FALSE(graph.vLineVisible());
    EXPECT_EQ(graph.clrVLine(), gfx::Color::grey(0, 0.5));
    EXPECT_EQ(graph.backgroundColor(), gfx::Color::white());
    EXPECT_EQ(graph.dataSize1(), 0);
    EXPECT_FALSE(graph.clr1().has_value());
    EXPECT_EQ(graph.selectedTime(), 0);
    EXPECT_TRUE(graph.vLine().isHidden());
    EXPECT_EQ(graph.vLine().frame().width, 3);
}

TEST_F(GraphViewDrawing, RefreshScalesTheSeriesAndCombinesThem) {
    auto graph = chartOf({70, 80});
    graph->setData3(seriesOf({{50, 1000}, {150, 5000}}));
    graph->refresh();
    EXPECT_EQ(graph->chartBounds(), (gfx::Rect{15, 10, 200, 200}));
    EXPECT_DOUBLE_EQ(graph->sc1().minVal, 68);
    EXPECT_DOUBLE_EQ(graph->sc3().maxVal, 6000);
    // The grid step is that of the last series with points.
    EXPECT_EQ(graph->roundKoef(), 1000);
    EXPECT_EQ(graph->scC().minVal, 0);
    EXPECT_EQ(graph->scC().maxVal, 6000);
    EXPECT_EQ(graph->scC().minTm, 0);
    EXPECT_EQ(graph->scC().maxTm, 150);
    // An empty series 3 leaves series 1's step.
    graph->setDataSize3(0);
    graph->refresh();
    EXPECT_EQ(graph->roundKoef(), 2);
    EXPECT_EQ(graph->scC().maxVal, 84);
    // A size beyond the points draws only the points there are.
    graph->setDataSize1(50);
    graph->refresh();
    EXPECT_EQ(graph->scC().maxTm, 100);
}

TEST_F(GraphViewDrawing, CoordinatesRoundHalvesAwayFromZero) {
    auto graph = chartOf({70, 80}, 400);  // the time axis 0 to 400 s over 200 points
    graph->refresh();
    const SeriesScaleStruct s{0, 0, 0, 0, 400, 400, 0};
    EXPECT_EQ(graph->valueToY(0, s), 210);
    EXPECT_EQ(graph->valueToY(1, s), 210);  // 209.5
    EXPECT_EQ(graph->valueToY(3, s), 209);  // 208.5
    EXPECT_EQ(graph->valueToY(400, s), 10);
    EXPECT_EQ(graph->valueToY(421, s), -1);  // -0.5
    EXPECT_EQ(graph->timeToX(1, s), 16);     // 15.5
    EXPECT_EQ(graph->timeToX(-31, s), -1);   // -0.5
    EXPECT_EQ(graph->timeToX(400, s), 215);
    EXPECT_EQ(graph->xToTime(115), 200);
    // Without a time axis the scale's own times place the points, and no time is selected.
    graph->setMaxTime(0);
    graph->refresh();
    EXPECT_EQ(graph->timeToX(100, {50, 0, 100, 0, 1, 1, 0}), 115);
    EXPECT_EQ(graph->xToTime(115), 0);
}

TEST_F(GraphViewDrawing, MarginsFollowTheAxis) {
    auto graph = chartOf({1, 2});
    graph->refresh();
    EXPECT_EQ(graph->chartBounds(), (gfx::Rect{15, 10, 200, 200}));
    graph->setDrawAxis(false);
    graph->refresh();
    EXPECT_EQ(graph->chartBounds(), (gfx::Rect{5, 5, 220, 225}));
}

TEST_F(GraphViewDrawing, SeparateScalesStretchAroundTheirMiddle) {
    // The track map: no axis, each series on its own scale.
    auto graph = chartOf({0, 100});
    graph->setFrame({0, 0, 210, 210});
    graph->setDrawAxis(false);
    graph->setScaleCombined(false);
    graph->setScaleY1(2);
    graph->setMidY1(0.25);
    graph->setData2(seriesOf({{0, 0}, {100, 100}}));
    graph->refresh();
    // 0 to 100 shows as -40 to 140; stretched twice, its middle 50 sits a quarter down.
    const SeriesScaleStruct& s1 = graph->sc1();
    EXPECT_EQ(s1.minVal, -40);
    EXPECT_EQ(s1.rangeVal, 90);
    EXPECT_EQ(graph->valueToY(50, s1), 55);
    EXPECT_EQ(graph->valueToY(95, s1), -45);
    // Unstretched, in the middle.
    const SeriesScaleStruct& s2 = graph->sc2();
    EXPECT_EQ(graph->valueToY(50, s2), 105);
    EXPECT_EQ(graph->valueToY(140, s2), 5);
    // The combined scale ignores stretch and middle.
    EXPECT_EQ(graph->scC().rangeVal, 180);
    EXPECT_EQ(graph->scC().addY, 0);
}

TEST_F(GraphViewDrawing, SkipZerosBridgesAndDotsTheZerosFaded) {
    std::vector<GraphPoint> points{{0, 0}, {100, 5}, {200, 0}, {300, 7}, {400, 0}};
    GraphViewCoords coords{{0, 0, 400, 100}, 0, 400};
    const SeriesScaleStruct s{0, 400, 400, 0, 10, 10, 0};  // 10 points per unit
    SinkRecorder r;
    GraphViewSeries::tracePath(points.data(), 5, true, s, coords, r);
    const std::vector<std::pair<char, gfx::Point>> expected{
        {'M', {0, 100}}, {'L', {100, 100}}, {'L', {100, 50}}, {'L', {300, 30}}, {'L', {400, 30}}};
    EXPECT_EQ(r.path, expected);
    GraphViewSeries::traceDots(points.data(), 5, true, true, s, coords, r);
    ASSERT_EQ(r.dots.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r.dots[i].faded, points[i].y == 0) << i;
        EXPECT_EQ(r.dots[i].centre, (gfx::Point{points[i].x, 100 - 10 * points[i].y}));
        EXPECT_EQ(r.dots[i].radius, 3);
        EXPECT_TRUE(r.dots[i].whiteCentre);
    }
    // Without skipping, every point is joined and none is faded; without a line, small dots.
    SinkRecorder plain;
    GraphViewSeries::tracePath(points.data(), 5, false, s, coords, plain);
    ASSERT_EQ(plain.path.size(), 5u);
    EXPECT_EQ(plain.path[2].second, (gfx::Point{200, 100}));
    GraphViewSeries::traceDots(points.data(), 5, false, false, s, coords, plain);
    EXPECT_FALSE(plain.dots[0].faded);
    EXPECT_EQ(plain.dots[0].radius, 2);
    EXPECT_FALSE(plain.dots[0].whiteCentre);
    // All zeros: a level line; no points: nothing.
    SinkRecorder zeros;
    const std::vector<GraphPoint> none{{0, 0}, {400, 0}};
    GraphViewSeries::tracePath(none.data(), 2, true, s, coords, zeros);
    EXPECT_EQ(zeros.path.back(), (std::pair<char, gfx::Point>{'L', {400, 100}}));
    SinkRecorder empty;
    GraphViewSeries::tracePath(points.data(), 0, true, s, coords, empty);
    EXPECT_TRUE(empty.path.empty());
}

TEST_F(GraphViewDrawing, DateLabelsAlternateWhenCrowded) {
    GraphViewCoords coords{{15, 10, 200, 200}, 0, 200};
    const SeriesScaleStruct s;
    auto place = [&](std::vector<double> times) {
        return GraphViewDateLabels::place(times, coords, s);
    };
    const auto four = place({0, 50, 100, 150});  // 50 points apart
    ASSERT_EQ(four.size(), 4u);
    for (const auto& l : four) EXPECT_TRUE(l.big);
    EXPECT_EQ(four[1].x, 65);
    const auto eight = place({0, 25, 50, 75, 100, 125, 150, 175});  // 25 points apart
    ASSERT_EQ(eight.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(eight[i].big, i % 2 == 0) << i;
    // A time outside the chart is not labelled but still takes its turn.
    const auto outside = place({-50, 25, 50, 75, 100, 125, 150, 175});
    ASSERT_EQ(outside.size(), 7u);
    EXPECT_EQ(outside[0].time, 25);
    EXPECT_FALSE(outside[0].big);
    EXPECT_TRUE(outside[1].big);
}

TEST_F(GraphViewDrawing, LabelTexts) {
    auto graph = chartOf({50});
    graph->setXLblFormat("yMMdd");
    graph->refresh();
    EXPECT_EQ(graph->yLabelText(49.8), "50");
    EXPECT_EQ(graph->yLabelText(50.4), "50");
    EXPECT_EQ(graph->yLabelText(72), "72");
    // The date in the chart's format, cut to 42 points (5 points a character in 10 pt).
    const std::string date = fnd::DateFormatter::withTemplate("yMMdd").format(86400 * 40);
    EXPECT_EQ(graph->xLabelText(86400 * 40, gfx::Font::system(10)), date.substr(0, 5) + "...");
    Labels labels;
    graph->setDelegate(&labels);
    EXPECT_EQ(graph->yLabelText(72), "72 kg");
    EXPECT_EQ(graph->yLabelText(74), "74");
    EXPECT_EQ(graph->xLabelText(0, gfx::Font::system(12)), "start");
}

// The time axis writes its dates as the locale does: day and month in its order, with its
// separators, never the American month/day.
TEST_F(GraphViewDrawing, DateLabelsAreWrittenInTheLocalesForm) {
    const std::string host = fnd::Locale::current();
    const double may4 = fnd::absTimeFromUnix(1777852800 + 43200);  // 4 May 2026, noon UTC
    struct Case {
        const char* locale;
        const char* fields;
        const char* label;
    };
    const Case cases[] = {{"de_DE", "Md", "4.5."},   {"fr_FR", "Md", "04/05"},
                          {"en_US", "Md", "5/4"},    {"ru_RU", "Md", "04.05"},
                          {"de_DE", "yyM", "05/26"}, {"ja_JP", "d", "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.fields);
        ASSERT_TRUE(fnd::Locale::setCurrent(c.locale));
        auto graph = chartOf({50});
        graph->setXLblFormat(c.fields);
        graph->refresh();
        // Beside the label of the day before, as along the axis.
        EXPECT_EQ(graph->xLabelText(may4, gfx::Font::system(12), may4 - 86400), c.label);
    }
    // A day alone names its month at the left end of the axis, in the locale's order.
    ASSERT_TRUE(fnd::Locale::setCurrent("ja_JP"));
    auto days = chartOf({50});
    days->setXLblFormat("d");
    days->refresh();
    EXPECT_EQ(days->xLabelText(may4, gfx::Font::system(12)), "5月4日");
    EXPECT_EQ(days->xLabelText(may4, gfx::Font::system(12), may4 - 5 * 86400), "5月4日");
    fnd::Locale::setCurrent(host);
}

TEST_F(GraphViewDrawing, GoalInForceAtTheEndOfTheTimeAxis) {
    auto graph = chartOf({70, 80});
    MsrGoalStruct goal;
    goal.shortval = 65;
    goal.shortdt = 150;
    goal.longval = 60;
    goal.longdt = 500;
    graph->setGoal(goal);  // the axis ends at 100, before the short-term goal's date
    EXPECT_EQ(graph->currentGoal().val, 65);
    graph->refresh();
    EXPECT_EQ(graph->roundKoef(), 5);
    EXPECT_EQ(graph->scC().minVal, 60);
    EXPECT_EQ(graph->scC().maxVal, 85);
    // The dashed green line at 65, 5 points wide, in dashes of 12 from x = 16 with gaps of 6.
    const auto image = draw(*graph);
    const int y = static_cast<int>(graph->valueToY(65, graph->scC())) + 1;
    const gfx::Color onDash = image->pixel(75, y);
    EXPECT_GT(onDash.green, onDash.red + 0.1);
    EXPECT_EQ(image->pixel(85, y), gfx::Color::white());
    // Judged again when the goal is set after the axis moved.
    graph->setMaxTime(600);
    graph->setGoal(goal);
    EXPECT_EQ(graph->currentGoal().val, 60);
}

TEST_F(GraphViewDrawing, GoalPathRunsInTimeOrder) {
    MsrGoalStruct goal{10, 300, 20, 200, 30, 100};
    const auto points = GraphView::goalPathPoints(goal);
    const std::vector<GraphPoint> expected{{100, 30}, {200, 20}, {300, 10}};
    EXPECT_EQ(points, expected);
    goal.startdt = 0;
    EXPECT_EQ(GraphView::goalPathPoints(goal), (std::vector<GraphPoint>{{100, 30}, {200, 20}}));
}

TEST_F(GraphViewDrawing, PaintsGridSeriesAndDots) {
    // Values 70, 75 and 80 over 68 to 84: points at (15, 185), (115, 123) and (215, 60).
    auto graph = chartOf({70, 75, 80});
    graph->setClr1(gfx::Color::rgb(1, 0, 0));
    graph->refresh();
    const auto image = draw(*graph);
    EXPECT_EQ(image->pixel(2, 2), gfx::Color::white());
    // The grid line at 74 is light grey, drawn without smoothing on one row of pixels.
    const int gridY = static_cast<int>(graph->valueToY(74, graph->scC()));
    ASSERT_EQ(gridY, 135);
    EXPECT_TRUE(isColor(image->pixel(60, 134), 0.9, 0.9, 0.9) ||
                isColor(image->pixel(60, 135), 0.9, 0.9, 0.9));
    // The frame in grey 0.75.
    EXPECT_TRUE(isColor(image->pixel(15, 100), 0.75, 0.75, 0.75) ||
                isColor(image->pixel(14, 100), 0.75, 0.75, 0.75));
    // The middle dot: red, with a white centre.
    EXPECT_TRUE(isColor(image->pixel(113, 123), 1, 0, 0));
    EXPECT_GT(image->pixel(115, 123).green, 0.6);
    // The line, 2 points wide, between the first two points.
    const gfx::Color onLine = image->pixel(65, 153);
    EXPECT_GT(onLine.red, 0.9);
    EXPECT_LT(onLine.green, 0.5);
    // No series: only the background.
    graph->setDataSize1(0);
    graph->refresh();
    const auto blank = draw(*graph);
    EXPECT_EQ(blank->pixel(113, 123), gfx::Color::white());
    EXPECT_EQ(blank->pixel(15, 100), gfx::Color::white());
}

TEST_F(GraphViewDrawing, LayoutFilesHoldCharts) {
    GraphView::registerLayoutType();
    kvtest::TempDir dir;
    std::ofstream(dir / "chart.json") << R"({"root":{"frame":[0,0,320,480],"subviews":[
              {"type":"GraphView","name":"graph","frame":[0,40,320,200]}]}})";
    std::shared_ptr<GraphView> graph;
    std::string error;
    auto layout = ui::LayoutLoader::loadFile((dir / "chart.json").string(),
                                             {ui::outlet("graph", graph)}, &error);
    ASSERT_TRUE(layout) << error;
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->frame(), (gfx::Rect{0, 40, 320, 200}));
    EXPECT_TRUE(graph->drawAxis());
    EXPECT_EQ(graph->subviews().size(), 1u);  // the selection line
}
