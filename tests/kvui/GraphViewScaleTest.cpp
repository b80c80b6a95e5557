/*
 * Checks how a chart turns a series of values into a vertical scale and grid lines, with plain
 * numbers and no view. A series goes through scaleForData, which returns the scale and writes the
 * grid step to its last argument; gridStep may then widen that step, and gridValues lists the
 * lines. Ordinary values come first, then infinite, NaN and huge ones that must not make the grid
 * endless. The later tests take rounding, merging of scales and the grid by themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "Classes/ui/GraphViewScale.h"

namespace {

// Spaces the points 60 s apart from 1000 s on, so {70, 80} becomes (1000, 70) and (1060, 80).
std::vector<GraphPoint> pointsOf(const std::vector<double>& values) {
    std::vector<GraphPoint> points;
    for (size_t i = 0; i < values.size(); ++i) points.push_back({1000.0 + 60.0 * i, values[i]});
    return points;
}

}  // namespace

TEST(GraphViewScale, ValueRangeAndStepOfExamples) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::optional<double> goal;
        // Both bounds are multiples of the step: 68 and 84 are 34 and 42 times 2. A goal of 65,
        // below the values, pulls the bottom down to 60 and coarsens the step to 5, while a goal
        // of 75 changes nothing.
        double step, bottom, top;
    };
    const Case cases[] = {
        {"70 and 80", {70, 80}, std::nullopt, 2, 68, 84},
        {"the single value 50", {50}, std::nullopt, 0.2, 49.6, 50.6},
        {"the single value 0", {0}, std::nullopt, 0.1, -0.1, 0.1},
        {"1000 and 5000", {1000, 5000}, std::nullopt, 1000, 0, 6000},
        {"70 and 80 with a goal of 65", {70, 80}, 65.0, 5, 60, 85},
        {"a goal inside the values", {70, 80}, 75.0, 2, 68, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = pointsOf(c.values);
        // No case expects -1, so a step that was never written fails the comparison.
        double step = -1;
        const SeriesScaleStruct s = GraphViewScale::scaleForData(
            points.data(), static_cast<std::int32_t>(points.size()), c.goal, step);
        EXPECT_DOUBLE_EQ(step, c.step);
        EXPECT_DOUBLE_EQ(s.minVal, c.bottom);
        EXPECT_DOUBLE_EQ(s.maxVal, c.top);
        EXPECT_DOUBLE_EQ(s.rangeVal, c.top - c.bottom);
        EXPECT_DOUBLE_EQ(s.minTm, 1000);
        // One point spans 0 s and two span 60 s. The size is unsigned, so a case needs at least
        // one value or the subtraction would wrap.
        EXPECT_DOUBLE_EQ(s.rangeTm, 60.0 * (c.values.size() - 1));
        EXPECT_EQ(s.addY, 0);
    }
}

// A series without points must not overwrite the step, so a step variable reused for several
// series keeps what an earlier one left. The null pointer goes with a count of 0.
TEST(GraphViewScale, EmptySeriesLeavesTheStep) {
    double step = 2;
    const SeriesScaleStruct s = GraphViewScale::scaleForData(nullptr, 0, std::nullopt, step);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(s.rangeVal, 0);
    EXPECT_EQ(s.maxTm, 0);
}

TEST(GraphViewScale, ValuesBeyondWhatAChartPlacesKeepTheGridBounded) {
    // A weight of 1e308 kg shown in pounds is infinite; a NaN comes from a number stored as
    // text. Neither may make the grid unbounded, and the finite values keep their scale.
    struct Case {
        const char* name;
        std::vector<double> values;
    };
    const double inf = HUGE_VAL, nan = std::nan("");
    const Case cases[] = {
        {"infinite", {inf}},
        {"infinite beside 1", {1, inf}},
        {"minus infinite", {-inf, 5}},
        {"NaN", {nan}},
        {"NaN beside 70", {70, nan, 80}},
        {"1e308", {1e308}},
        {"-1e308 and 1e308", {-1e308, 1e308}},
        {"0 and 8.9e307", {0, 8.9e307}},
        {"1e-300", {1e-300}},
        {"the largest and the smallest", {1.7976931348623157e308, -1.7976931348623157e308}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = pointsOf(c.values);
        double step = 0;
        const SeriesScaleStruct s = GraphViewScale::scaleForData(
            points.data(), static_cast<std::int32_t>(points.size()), std::nullopt, step);
        EXPECT_TRUE(std::isfinite(s.minVal) && std::isfinite(s.maxVal) && std::isfinite(step));
        EXPECT_TRUE(std::isfinite(s.rangeVal));
        // The step is adjusted to the scale first, since gridValues takes whatever step it is
        // given.
        const auto grid = GraphViewScale::gridValues(s, GraphViewScale::gridStep(s, step));
        EXPECT_LE(grid.size(), 20u);
        for (double v : grid) EXPECT_TRUE(std::isfinite(v));
    }
    // The finite values of a series with a NaN are scaled as without it.
    const auto withNan = pointsOf({70, nan, 80}), without = pointsOf({70, 80});
    // Values and steps are compared but not times: the NaN takes a place in the series, so its
    // last point is at 1120 s instead of 1060 s.
    double step1 = 0, step2 = 0;
    const auto a = GraphViewScale::scaleForData(withNan.data(), 3, std::nullopt, step1);
    const auto b = GraphViewScale::scaleForData(without.data(), 2, std::nullopt, step2);
    EXPECT_EQ(a.minVal, b.minVal);
    EXPECT_EQ(a.maxVal, b.maxVal);
    EXPECT_EQ(step1, step2);
}

TEST(GraphViewScale, GridOfAnyScaleIsBounded) {
    // Scales a caller made itself, not through scaleForData.
    const double inf = HUGE_VAL;
    // The fields run minTm, maxTm, rangeTm, minVal, maxVal, rangeVal, addY; the times don't matter
    // to the grid here.
    const SeriesScaleStruct scales[] = {
        {0, 0, 0, -inf, inf, inf, 0},
        {0, 0, 0, -1e308, 1e308, inf, 0},
        {0, 0, 0, 0, 1e300, 1e300, 0},
        {0, 0, 0, std::nan(""), 10, 10, 0},
    };
    for (const auto& s : scales) {
        // The raw step of 0.1 over 1e300 would ask for about 1e301 lines, so gridValues has to
        // stop by itself even when gridStep was not called.
        EXPECT_LE(GraphViewScale::gridValues(s, 0.1).size(), GraphViewScale::kMostGridLines);
        EXPECT_LE(GraphViewScale::gridValues(s, GraphViewScale::gridStep(s, 0.1)).size(),
                  GraphViewScale::kMostGridLines);
    }
}

TEST(GraphViewScale, RoundsHalvesAwayFromZero) {
    // 67 / 2 is 33.5, which rounds to 34 steps, or 68; the negative value mirrors it. A step of 0
    // returns the value as it is, without dividing.
    EXPECT_DOUBLE_EQ(GraphViewScale::roundY(67, 2), 68);
    EXPECT_DOUBLE_EQ(GraphViewScale::roundY(-67, 2), -68);
    EXPECT_DOUBLE_EQ(GraphViewScale::roundY(1.3, 0), 1.3);
    // Never a negative zero, which a label shows as "-0".
    EXPECT_FALSE(std::signbit(GraphViewScale::roundY(-0.2, 1000)));
}

TEST(GraphViewScale, CombinedScaleSpansTheSeries) {
    const SeriesScaleStruct a{100, 200, 100, 10, 20, 10, 5};
    const SeriesScaleStruct b{150, 300, 150, -5, 15, 20, 0};
    // The ranges come from the merged ends, not from adding the two: 300 - 100 is 200 and 20 -
    // (-5) is 25. The addY of 5 in the first scale is not carried over.
    const SeriesScaleStruct c = GraphViewScale::combined({a, b});
    EXPECT_EQ(c.minTm, 100);
    EXPECT_EQ(c.maxTm, 300);
    EXPECT_EQ(c.rangeTm, 200);
    EXPECT_EQ(c.minVal, -5);
    EXPECT_EQ(c.maxVal, 20);
    EXPECT_EQ(c.rangeVal, 25);
    EXPECT_EQ(c.addY, 0);
    // One point in time counts as one second; no series at all as well.
    EXPECT_EQ(GraphViewScale::combined({{7, 7, 0, 1, 2, 1, 0}}).rangeTm, 1);
    const SeriesScaleStruct none = GraphViewScale::combined({});
    EXPECT_EQ(none.rangeTm, 1);
    EXPECT_EQ(none.rangeVal, 0);
}

TEST(GraphViewScale, GridValues) {
    struct Case {
        const char* name;
        SeriesScaleStruct scale;
        double step;
        std::vector<double> values;
    };
    // Lines lie strictly inside the scale: 68 and 84 are multiples of 2 but get none. A step of 0
    // gives an empty grid.
    const Case cases[] = {
        {"68 to 84", {0, 0, 0, 68, 84, 16, 0}, 2, {70, 72, 74, 76, 78, 80, 82}},
        {"49.6 to 50.6", {0, 0, 0, 49.6, 50.6, 1, 0}, 0.2, {49.8, 50.0, 50.2, 50.4}},
        {"-0.1 to 0.1", {0, 0, 0, -0.1, 0.1, 0.2, 0}, 0.1, {0}},
        {"no step yet", {0, 0, 0, 0, 10, 10, 0}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto values = GraphViewScale::gridValues(c.scale, c.step);
        // Stops here on a wrong count, because the loop below indexes the expected values by the
        // actual size.
        ASSERT_EQ(values.size(), c.values.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.values[i], 1e-9);
    }
}

TEST(GraphViewScale, GridOfAWideSeriesOnAFineStepStaysReadable) {
    // Series 1 reaches 15000 while the last series scaled, all zeros, left the step 0.1.
    const SeriesScaleStruct combined{0, 0, 0, -0.1, 20000, 20000.1, 0};
    // 20000.1 in steps of 0.1 would be about 200000 lines; at most 20 intervals means a step of at
    // least 1000.005.
    const double step = GraphViewScale::gridStep(combined, 0.1);
    EXPECT_LE(combined.rangeVal / step, 20);
    EXPECT_LE(GraphViewScale::gridValues(combined, step).size(), 20u);
    // A series' own scale keeps its step.
    EXPECT_EQ(GraphViewScale::gridStep({0, 0, 0, 68, 84, 16, 0}, 2), 2);
}
