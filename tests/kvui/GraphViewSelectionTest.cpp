/*
 * Drives the chart's selection line with made-up touches and a clock the test moves by hand, then
 * checks the lookups of values at a time. A touch that begins or moves is only noted; the next
 * timer tick places the line and reports the time to the delegate, while lifting the finger does
 * so at once if the position is new. The fixture installs its run loop as the main loop before it
 * makes the chart and removes it after the chart is gone. The lookup tests need neither clock nor
 * touches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/ui/GraphView.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Classes/ui/GraphViewLookups.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"

namespace {

// The fixture's chart has its origin at 0, 0, so these window coordinates are also the chart's
// own.
ui::Touch fingerAt(double x, double y) {
    ui::Touch t;
    t.windowLocation = {x, y};
    return t;
}

// Keeps the reported times in order, so a test can check both how often and with what the chart
// called. The label callbacks give no text of their own.
struct Reports : GraphViewDelegate {
    std::vector<double> times;
    std::optional<std::string> yLblForValue(GraphView&, double) override { return std::nullopt; }
    std::optional<std::string> xLblForDate(GraphView&, double) override { return std::nullopt; }
    void onSelectTime(GraphView&, double time) override { times.push_back(time); }
};

// A chart of 1000 to 3000 s over its 200 points from x = 15: x = 115 is 2000 s, 10 points
// are 100 s. The clock and the run loop are the test's.
class GraphViewSelection : public ::testing::Test {
  protected:
    // The loop is installed before the chart exists, so that a timer the chart starts runs on the
    // test's clock.
    GraphViewSelection() : loop_(clock_) {
        fnd::setMainLoop(&loop_);
        graph_ = std::make_shared<GraphView>(gfx::Rect{0, 0, 230, 235});
        graph_->setData1(std::make_shared<const std::vector<GraphPoint>>(
            std::vector<GraphPoint>{{1000, 70}, {3000, 80}}));
        graph_->setMinTime(1000);
        graph_->setMaxTime(3000);
        graph_->setDelegate(&reports_);
        graph_->setVLineVisible(true);
        graph_->refresh();
    }
    // The chart goes first, while its loop is still installed; the loop then runs whatever is
    // left, and the global pointer is cleared before loop_ itself is destroyed.
    ~GraphViewSelection() override {
        graph_.reset();
        loop_.runUntilIdle();
        fnd::setMainLoop(nullptr);
    }

    static std::vector<ui::Touch> at(double x, double y = 100) { return {fingerAt(x, y)}; }
    // The default equals one period of the selection timer; two calls of 0.05 make up one tick as
    // well.
    void tick(double seconds = 0.1) { loop_.advance(seconds); }

    // Declared before loop_, which is constructed from it. Likewise reports_ comes before the
    // chart that points to it.
    fnd::ManualClock clock_;
    fnd::ManualRunLoop loop_;
    Reports reports_;
    std::shared_ptr<GraphView> graph_;
};

}  // namespace

TEST_F(GraphViewSelection, FingerHeldStillReportsOnceAtTheFirstTick) {
    graph_->touchesBegan(at(115));
    EXPECT_TRUE(reports_.times.empty());
    EXPECT_TRUE(graph_->vLine().isHidden());  // placed by the tick, not the touch
    tick();
    EXPECT_EQ(reports_.times, (std::vector<double>{2000}));
    EXPECT_EQ(graph_->selectedTime(), 2000);
    // Ten further periods pass with the finger still down and unmoved, and none of them reports
    // again.
    tick(1);
    EXPECT_EQ(reports_.times.size(), 1u);
    // Lifted without a move: nothing more.
    graph_->touchesEnded(at(115));
    tick(1);
    EXPECT_EQ(reports_.times.size(), 1u);
}

TEST_F(GraphViewSelection, MovingReportsAtMostOncePerTickAndOnlyWhenXChanged) {
    graph_->touchesBegan(at(115));
    // Half a period, so the moves below still come before the first tick.
    tick(0.05);
    graph_->touchesMoved(at(125));
    graph_->touchesMoved(at(135, 140));
    tick(0.05);
    // 135 is 120 points into the plot, which is 1200 s past 1000. The start at 115 and the move to
    // 125 were overtaken before the tick and are never reported.
    EXPECT_EQ(reports_.times, (std::vector<double>{2200}));
    graph_->touchesMoved(at(135, 60));  // up and down only
    tick();
    EXPECT_EQ(reports_.times.size(), 1u);
    graph_->touchesMoved(at(144.5));  // rounds to 145
    tick();
    EXPECT_EQ(reports_.times, (std::vector<double>{2200, 2300}));
    EXPECT_EQ(graph_->vlX(), 145);
}

TEST_F(GraphViewSelection, LiftingAfterAnUnseenMoveReportsAtOnce) {
    graph_->touchesBegan(at(115));
    tick();
    graph_->touchesMoved(at(165));
    // The position at the lift counts, not the last move: 175 gives 2600 s, and the 2500 s of 165
    // is skipped.
    graph_->touchesEnded(at(175));
    EXPECT_EQ(reports_.times, (std::vector<double>{2000, 2600}));
    // The timer is gone with the finger.
    tick(1);
    EXPECT_EQ(reports_.times.size(), 2u);
    // A cancelled touch ends the same way.
    graph_->touchesBegan(at(65));
    graph_->touchesCancelled(at(75));
    // 75 is 60 points into the plot, so 1600 s; no tick came between the start and the cancel.
    EXPECT_EQ(reports_.times.back(), 1600);
}

TEST_F(GraphViewSelection, TheLineFollowsWithoutRedrawingTheChart) {
    // The count is taken after the fixture's refresh, so that any rise comes from the selection.
    const int before = graph_->displayRequests();
    graph_->touchesBegan(at(115));
    tick();
    const gfx::Rect line = graph_->vLine().frame();
    EXPECT_FALSE(graph_->vLine().isHidden());
    // The line is 3 wide and centred on the finger: 115 - 1.5 is 113.5.
    EXPECT_EQ(line, (gfx::Rect{114, 10, 3, 200}));  // 113.5 rounded up
    graph_->touchesEnded(at(116));
    EXPECT_EQ(graph_->vLine().frame().x, 115);  // 114.5
    EXPECT_EQ(graph_->displayRequests(), before);
    // The line is above the chart and lets touches through to it.
    EXPECT_EQ(graph_->subviews().back().get(), &graph_->vLine());
    // The point lies within the line's frame, which now runs from 115 to 118, yet the chart is
    // hit.
    EXPECT_EQ(graph_->hitTest({115, 100}), graph_.get());
    // A refresh re-fits the line to a new height and keeps its place.
    graph_->setFrame({0, 0, 230, 135});
    graph_->refresh();
    EXPECT_EQ(graph_->vLine().frame(), (gfx::Rect{115, 10, 3, 100}));
}

TEST_F(GraphViewSelection, AverageOfSeveralFingers) {
    const std::vector<ui::Touch> two{fingerAt(100, 50), fingerAt(131, 60)};
    const auto middle = graph_->middleOfTouches(two);
    EXPECT_EQ(middle[0], 116);  // 115.5
    EXPECT_EQ(middle[1], 55);
    // No touches give 0, 0 instead of a division by zero.
    EXPECT_EQ(graph_->middleOfTouches({}), (std::array<std::int32_t, 2>{0, 0}));
}

TEST_F(GraphViewSelection, HiddenSelectionIgnoresTouches) {
    graph_->setVLineVisible(false);
    graph_->touchesBegan(at(115));
    graph_->touchesMoved(at(135));
    tick();
    graph_->touchesEnded(at(145));
    tick();
    EXPECT_TRUE(reports_.times.empty());
    EXPECT_EQ(graph_->vlX(), 0);
    EXPECT_TRUE(graph_->vLine().isHidden());
}

// The lift reports 2000 without waiting for a tick, and the reset then reports 0, which stands for
// no selection.
TEST_F(GraphViewSelection, ResetHidesTheLineAndReportsNone) {
    graph_->touchesBegan(at(115));
    graph_->touchesEnded(at(115));
    ASSERT_FALSE(graph_->vLine().isHidden());
    graph_->resetVLine();
    EXPECT_TRUE(graph_->vLine().isHidden());
    EXPECT_EQ(graph_->selectedTime(), 0);
    EXPECT_EQ(reports_.times, (std::vector<double>{2000, 0}));
}

TEST_F(GraphViewSelection, ZeroLengthTimeAxisSelectsNoTime) {
    // Start and end are now both 1000 s, so a position can't be turned into a time. The report is
    // still sent, with 0.
    graph_->setMaxTime(1000);
    graph_->refresh();
    graph_->touchesBegan(at(115));
    graph_->touchesEnded(at(115));
    EXPECT_EQ(reports_.times, (std::vector<double>{0}));
}

TEST_F(GraphViewSelection, LineColour) {
    graph_->setClrVLine(gfx::Color::rgb(1, 0, 0));
    EXPECT_EQ(graph_->vLine().backgroundColor(), gfx::Color::rgb(1, 0, 0));
    // Clearing the colour empties the property but leaves the line painted in the last one.
    graph_->setClrVLine(std::nullopt);
    EXPECT_FALSE(graph_->clrVLine().has_value());
    EXPECT_EQ(graph_->vLine().backgroundColor(), gfx::Color::rgb(1, 0, 0));
}

TEST_F(GraphViewSelection, ReleasedWhileTheFingerIsDown) {
    graph_->touchesBegan(at(115));
    // Drops the test's reference while the selection timer is pending. Later ticks must not report
    // for the released chart.
    graph_.reset();
    tick(1);
    EXPECT_TRUE(reports_.times.empty());
}

// The index is that of the first point at or after the time, or -1 outside the series. At 12.5 s
// that is point 2, while the fractional index is 1 + 2.5 / 10 = 1.25. Points under 1 s apart are
// not interpolated: 40.25 s takes the value and index of point 4, although the search finds point
// 5.
TEST(GraphViewLookups, ValuesAndIndexesAtTimes) {
    // Points 0 to 5 at 0, 10, 20, 30, 40, 40.5 s with the values 0, 10, ..., 50.
    const std::vector<GraphPoint> p{{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}, {40.5, 50}};
    const auto n = static_cast<std::int32_t>(p.size());
    // This is 2 to the power of 63, which a double holds exactly. It marks a missing index,
    // whereas a missing value is 0 and looks like a real 0.
    constexpr double kNone = 9223372036854775808.0;
    struct Case {
        const char* name;
        double time;
        std::int32_t index;
        double value, fractionalIndex;
    };
    const Case cases[] = {
        {"exactly at point 4", 40, 4, 40, 4},
        {"exactly at the first", 0, 0, 0, 0},
        {"halfway between points 3 and 4", 35, 4, 35, 3.5},
        {"a quarter after point 1", 12.5, 2, 12.5, 1.25},
        {"between points less than 1 s apart", 40.25, 5, 40, 4},
        {"at the last", 40.5, 5, 50, 5},
        {"before the first", -1, -1, 0, kNone},
        {"after the last", 41, -1, 0, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GraphViewLookups::binarySearch(p.data(), n, c.time), c.index);
        EXPECT_DOUBLE_EQ(GraphViewLookups::interpolatedValFromData(p.data(), n, c.time), c.value);
        EXPECT_DOUBLE_EQ(GraphViewLookups::interpolatedIndFromData(p.data(), n, c.time),
                         c.fractionalIndex);
    }
    EXPECT_EQ(GraphViewLookups::binarySearch(nullptr, 3, 10), -1);
    EXPECT_EQ(GraphViewLookups::interpolatedValFromData(p.data(), 0, 10), 0);
    EXPECT_EQ(GraphViewLookups::interpolatedIndFromData(p.data(), 0, 10), kNone);
}

TEST(GraphViewLookups, ChartLooksUpItsSeries) {
    GraphView graph({0, 0, 100, 100});
    auto points = std::make_shared<const std::vector<GraphPoint>>(
        std::vector<GraphPoint>{{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}});
    graph.setData1(points);
    graph.setData2(points);
    EXPECT_EQ(graph.interpolatedInd1ForDate(35), 3.5);
    EXPECT_EQ(graph.interpolatedVal1ForDate(35), 35);
    EXPECT_EQ(graph.interpolatedVal2ForDate(40), 40);
    EXPECT_EQ(graph.interpolatedVal2ForDate(50), 0);
    EXPECT_EQ(graph.interpolatedVal3ForDate(10), 0);  // no series 3
    // Only the points the size counts.
    graph.setDataSize1(3);
    EXPECT_EQ(graph.interpolatedInd1ForDate(35), GraphViewLookups::kNoIndex);
}
