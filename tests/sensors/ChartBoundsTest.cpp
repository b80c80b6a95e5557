/*
 * Crosses a table of chart set-ups with a table of awkward values, and for the heart rate graph
 * time ranges with recordings, and draws each pair on a canvas. Each pass sets up a new view,
 * calls refresh(), then creates a watcher that collects the texts while drawRect() runs. The
 * shared check afterwards looks at how many texts there are, how long they are and how far apart
 * their boxes lie. The last two tests look closer at one chart, at its day labels and at its count
 * of points it could not place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/TextFormat.h"
#include "Classes/sensors/HrGraphView.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/GraphViewDateLabels.h"
#include "Classes/ui/GraphViewScale.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/graphics/TextWatcher.h"

// Every chart of the program, set up as its screen sets it up, drawn with the values a received
// file or a restored backup can hold that no typing can: each draws within a bounded count of
// grid lines and labels, and no two of its texts come closer than the gap between texts.
namespace {

constexpr double kCbDay = 86400;
// A fixed time in seconds takes the place of the current day, so ticks and labels do not depend on
// when the tests run.
constexpr double kCbToday = 800000000;
// More texts than any chart draws: 20 value labels, date and time labels along the axis.
constexpr std::size_t kCbMostTexts = 120;
// Counted in bytes. 1e308 written out in plain digits would be 309 characters long, so a label
// that fails to shorten such a value goes over this limit.
constexpr std::size_t kCbLongestText = 48;

// The lines of text drawn while it lives.
class CbDrawnTexts final : public gfx::TextWatcher {
  public:
    // There is one watcher for the whole program, and the destructor sets it to none and not back
    // to an earlier one. Two of these must therefore not live at the same time.
    CbDrawnTexts() { gfx::setTextWatcher(this); }
    ~CbDrawnTexts() override { gfx::setTextWatcher(nullptr); }
    void willDrawText(const gfx::DrawnText& text) override { texts.push_back(text); }
    std::vector<gfx::DrawnText> texts;
};

// Two boxes that share rows are at least the gap apart across, and the other way round.
bool cbApart(const gfx::Rect& a, const gfx::Rect& b) {
    // The hundredth taken off allows for rounding when two texts are placed exactly the gap apart.
    const double gap = GraphViewDateLabels::kGap - 0.01;
    // The larger difference is the free space between the boxes, negative when they overlap. With
    // a from 0 to 20 and b from 25 to 40 it is max(25 - 20, 0 - 40) = 5, and swapping a and b
    // gives the same.
    const double across = std::max(b.x - a.maxX(), a.x - b.maxX());
    const double down = std::max(b.y - a.maxY(), a.y - b.maxY());
    return across >= gap || down >= gap;
}

struct CbValues {
    const char* name;
    std::vector<double> values;
};

// No case may have an empty list, because the history set-up reads the first and the last value
// for its goal.
std::vector<CbValues> cbValueCases() {
    const double inf = HUGE_VAL, nan = std::nan("");
    std::vector<double> tenYears;
    // A slow wave between 40 and 80, one value a day, so the view gets far more points than it has
    // pixels across.
    for (int d = 0; d < 3650; ++d) tenYears.push_back(60 + 20 * std::sin(d / 40.0));
    return {
        {"zero", {0}},
        {"negative", {-5, -1e6}},
        {"NaN", {nan}},
        {"NaN among values", {70, nan, 80}},
        {"infinite", {inf}},
        {"minus infinite", {-inf, 3}},
        {"1e308", {1e308}},
        {"-1e308 and 1e308", {-1e308, 1e308}},
        {"0 and the largest", {0, 1.7976931348623157e308}},
        {"1e-300", {1e-300, 2e-300}},
        {"a single point", {72.5}},
        {"all equal", std::vector<double>(200, 80)},
        {"ten years of days", tenYears},
    };
}

GraphSeries cbSeries(const std::vector<double>& values, double from, double to) {
    auto points = std::make_shared<std::vector<GraphPoint>>();
    // Spreads the points evenly with the first at `from` and the last at `to`: three values over 0
    // to 5000 lie at 0, 2500 and 5000. A single value has no interval to divide by, so its step is
    // 0 and it stays at `from`.
    const double step =
        values.size() > 1 ? (to - from) / static_cast<double>(values.size() - 1) : 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        points->push_back({from + step * static_cast<double>(i), values[i]});
    return points;
}

// Ticks as the history charts give them: newest first, `apartDays` apart, back over `days`.
std::vector<double> cbTicksBack(int days, int apartDays) {
    std::vector<double> ticks;
    // 30 days at 7 apart give five ticks, 0, 7, 14, 21 and 28 days back; the day `days` back
    // itself gets none.
    for (int d = 0; d < days; d += apartDays) ticks.push_back(kCbToday - d * kCbDay);
    return ticks;
}

struct CbChart {
    const char* name;
    gfx::Size size;
    std::function<void(GraphView&, const std::vector<double>&)> setUp;
};

// The charts on a GraphView, sized as on the upright and turned phone and the tablet.
std::vector<CbChart> cbGraphCharts() {
    // Returns the set-up as a closure. It captures by value because it is called long after these
    // parameters are gone; `fields` is only a pointer and relies on the string literals in the
    // table below.
    auto history = [](int days, int apartDays, const char* fields, bool skipZeros) {
        return [=](GraphView& g, const std::vector<double>& values) {
            const double from = kCbToday - days * kCbDay;
            g.setXLblTics(cbTicksBack(days, apartDays));
            g.setMinTime(from);
            // The axis runs on to the last second of the day that starts at kCbToday, past the
            // last point, which lies at kCbToday itself.
            g.setMaxTime(kCbToday + kCbDay - 1);
            g.setData1(cbSeries(values, from, kCbToday));
            g.setSkipZeros(skipZeros);
            g.setXLblFormat(fields);
            // The goal runs from the first value to the last, so NaN, infinite and huge numbers
            // reach the goal as well as the series.
            MsrGoalStruct goal;
            goal.startdt = from;
            goal.startval = values.front();
            goal.longdt = kCbToday;
            goal.longval = values.back();
            g.setGoal(goal);
        };
    };
    auto times = [](GraphView& g, const std::vector<double>& values) {
        const double from = kCbToday - 30 * kCbDay;
        g.setXLblTics(cbTicksBack(30, 1));
        g.setMinTime(from);
        g.setMaxTime(kCbToday);
        g.setData1(cbSeries(values, from, kCbToday));
        // The same values end a day earlier here, so after the first point the two series do not
        // share their times.
        g.setData2(cbSeries(values, from, kCbToday - kCbDay));
        g.setData3(cbSeries({0, 60}, from, kCbToday));
        g.setXLblFormat("d");
    };
    // Here the axis runs from 0 to 5000 and is not made of dates, so no ticks or label format are
    // given. The two main series carry the same values, with the combined scale turned off.
    auto altitude = [](GraphView& g, const std::vector<double>& values) {
        g.setSkipZeros(true);
        g.setDrawAxis(false);
        g.setScaleCombined(false);
        g.setDrawLine3(false);
        g.setData1(cbSeries(values, 0, 5000));
        g.setData2(cbSeries(values, 0, 5000));
        g.setData3(cbSeries({100, 120}, 0, 5000));
        g.setMinTime(0);
        g.setMaxTime(5000);
    };
    // The order matters: the tests further down take entry 1, the turned phone with a tick for
    // each of 30 days, by its index.
    return {
        {"exercise history, upright phone, 30 days", {371, 380}, history(30, 7, "Md", true)},
        {"exercise history, turned phone, 30 days", {568, 320}, history(30, 1, "d", true)},
        {"exercise history, turned small phone, 90 days", {480, 320}, history(90, 7, "Md", true)},
        {"measurement history, turned phone, a year", {568, 320}, history(365, 30, "yyM", false)},
        {"measurement history, tablet, 30 days", {764, 700}, history(30, 1, "d", false)},
        {"measurement report, 30 days", {300, 200}, history(30, 1, "d", false)},
        {"workout times, turned phone", {568, 320}, times},
        {"workout times, tablet", {764, 700}, times},
        {"route altitude and speed", {375, 90}, altitude},
    };
}

void cbExpectBounded(const CbDrawnTexts& drawn) {
    EXPECT_LE(drawn.texts.size(), kCbMostTexts);
    for (const auto& t : drawn.texts) EXPECT_LE(t.text.size(), kCbLongestText) << t.text;
    // Compares each pair once. At the limit of 120 texts that is 120 * 119 / 2 = 7140 comparisons,
    // and a pair that is too close is reported with both texts.
    for (std::size_t i = 0; i < drawn.texts.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.texts.size(); ++j)
            EXPECT_TRUE(cbApart(drawn.texts[i].box, drawn.texts[j].box))
                << "\"" << drawn.texts[i].text << "\" and \"" << drawn.texts[j].text << "\"";
}

class ChartBounds : public ::testing::Test {
  protected:
    // The measurer is global too. It is set before each test and taken back in TearDown(), while
    // measurer_ still exists, so no pointer to a destroyed member stays behind.
    void SetUp() override { gfx::setTextMeasurer(&measurer_); }
    void TearDown() override { gfx::setTextMeasurer(nullptr); }
    gfx::FixedTextMeasurer measurer_;
};

}  // namespace

TEST_F(ChartBounds, EveryGraphDrawsAnyValueWithinBoundedLinesAndLabels) {
    for (const CbChart& chart : cbGraphCharts()) {
        for (const CbValues& values : cbValueCases()) {
            SCOPED_TRACE(std::string(chart.name) + " / " + values.name);
            GraphView graph({0, 0, chart.size.width, chart.size.height});
            chart.setUp(graph, values.values);
            graph.refresh();
            gfx::Canvas canvas(graph.bounds().size());
            // Created after refresh() and destroyed at the end of the pass, so it holds the texts
            // of this one drawing.
            CbDrawnTexts drawn;
            // An exception ends the whole test and skips the remaining pairs, whereas the checks
            // on the texts let the loop go on.
            ASSERT_NO_THROW(graph.drawRect(canvas, graph.bounds()));
            cbExpectBounded(drawn);
        }
    }
}

TEST_F(ChartBounds, TheHeartRateGraphDrawsAnyRecordingWithinBoundedTicks) {
    struct Range {
        const char* name;
        double from, to;
    };
    const double inf = HUGE_VAL;
    // The differences are as awkward as the ends: `to - from` is 0 for no length, -3600 for
    // backwards, overflows to infinity for the largest span and is NaN for the last.
    const Range ranges[] = {
        {"an hour", kCbToday, kCbToday + 3600},
        {"ten years", kCbToday - 3650 * kCbDay, kCbToday},
        {"no length", kCbToday, kCbToday},
        {"backwards", kCbToday, kCbToday - 3600},
        {"to 1e308", 0, 1e308},
        {"at 1e308", 1e308, 1e308},
        {"the largest span", -1.7976931348623157e308, 1.7976931348623157e308},
        {"infinite", -inf, inf},
        {"NaN", std::nan(""), kCbToday},
    };
    struct Samples {
        const char* name;
        std::vector<HrValue> values;
    };
    std::vector<HrValue> hourly;
    // A reading every six hours back from kCbToday, newest first: 87600 hours give 14600 readings,
    // with values from 60 to 144.
    for (int h = 0; h < 3650 * 24; h += 6) hourly.emplace_back(kCbToday - h * 3600.0, 60 + h % 90);
    const Samples samples[] = {
        {"none", {}},
        {"extremes",
         {{kCbToday, INT_MAX}, {kCbToday + 1, INT_MIN}, {kCbToday + 2, 0}, {kCbToday + 3, -7}}},
        {"odd times", {{std::nan(""), 120}, {inf, 130}, {-inf, 140}, {1e308, 150}, {-1e308, 160}}},
        {"ten years", hourly},
    };
    for (const Range& range : ranges) {
        for (const Samples& s : samples) {
            SCOPED_TRACE(std::string(range.name) + " / " + s.name);
            HrGraphView graph(s.values, range.from, range.to, {0, 0, 568, 300});
            // The band is set before refresh() so that each drawing includes it, even where it
            // lies outside the recorded values.
            graph.hrFrom = 120;
            graph.hrTo = 160;
            graph.refresh();
            const auto& ticks = graph.timeTicks();
            // The ticks exist after refresh(), so their number is checked before anything is
            // drawn. A tick a minute over the ten years would be more than five million.
            EXPECT_LE(ticks.major.size() + ticks.minor.size() + ticks.dots.size(), 600u);
            EXPECT_LE(graph.valueTicks().size(), 30u);
            gfx::Canvas canvas(graph.bounds().size());
            CbDrawnTexts drawn;
            ASSERT_NO_THROW(graph.drawRect(canvas, graph.bounds()));
            cbExpectBounded(drawn);
        }
    }
}

TEST_F(ChartBounds, DayLabelsOfTheTurnedPhoneKeepApartAndNameTheirMonth) {
    GraphView graph({0, 0, 568, 320});
    cbGraphCharts()[1].setUp(graph, {70, 72, 71});
    graph.refresh();
    gfx::Canvas canvas(graph.bounds().size());
    CbDrawnTexts drawn;
    graph.drawRect(canvas, graph.bounds());
    // Texts arrive in the order they are drawn, while the checks below need them from left to
    // right; hence the copy that is sorted by x. A text counts as a date label when its box lies
    // below the chart area.
    std::vector<gfx::DrawnText> dates;
    for (const auto& t : drawn.texts)
        if (t.box.y > graph.chartBounds().maxY()) dates.push_back(t);
    // There are 30 daily ticks and fewer than 30 labels are allowed, so some ticks have to go
    // without a label to keep the gap.
    ASSERT_GE(dates.size(), 5u);
    EXPECT_LT(dates.size(), 30u);
    cbExpectBounded(drawn);
    // The leftmost label names its month, as does the first of each month after it.
    std::sort(dates.begin(), dates.end(),
              [](const auto& a, const auto& b) { return a.box.x < b.box.x; });
    // Anything besides digits counts as a month: "12" has none, while "12 May" or "5/12" would
    // have one.
    auto hasMonth = [](const std::string& s) {
        return s.find_first_not_of("0123456789") != std::string::npos;
    };
    EXPECT_TRUE(hasMonth(dates.front().text)) << dates.front().text;
    EXPECT_FALSE(hasMonth(dates[1].text)) << dates[1].text;
}

TEST_F(ChartBounds, PointsNotDrawnWhereTheyBelongAreCountedOnTheChart) {
    GraphView graph({0, 0, 568, 320});
    cbGraphCharts()[1].setUp(graph, {70, std::nan(""), 1e308, HUGE_VAL, 72});
    graph.refresh();
    // NaN, infinity and 1e308 make the three. The last is a finite number, yet it too is counted
    // as not shown where it belongs, while 70 and 72 are not.
    EXPECT_EQ(graph.notShown(), 3);
    gfx::Canvas canvas(graph.bounds().size());
    CbDrawnTexts drawn;
    graph.drawRect(canvas, graph.bounds());
    // Built from the localized text, as the chart's own line is expected to be, so the test does
    // not depend on the language.
    const std::string said = formatText(fnd::localized("chartNotShown"), {"3"});
    EXPECT_TRUE(std::any_of(drawn.texts.begin(), drawn.texts.end(), [&](const auto& t) {
        return t.text == said;
    })) << said;
    cbExpectBounded(drawn);

    // The same view gets ordinary values: the count must start again at each refresh() and not add
    // to the three from before.
    cbGraphCharts()[1].setUp(graph, {70, 72});
    graph.refresh();
    EXPECT_EQ(graph.notShown(), 0);
}
