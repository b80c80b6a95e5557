#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Classes/ui/GraphPoint.h"
#include "Classes/ui/SeriesScaleStruct.h"

// The value scale of a chart: ranges padded to whole grid steps, and the grid values.
class GraphViewScale {
  public:
    // The most horizontal grid lines of a chart, however wide its values range.
    static constexpr std::size_t kMostGridLines = 20;

    GraphViewScale() = delete;

    // The scale of n points. Points with a NaN or infinite time or value are left out, and values
    // beyond 1e15 either way count as 1e15. The goal value in force, when a goal is set, is kept
    // inside the value range. `step` becomes the grid step of the scale; with no points the scale
    // is all zeros and `step` is left as it was.
    // Whether a point is drawn where it belongs: a finite time and a finite value no further
    // than 1e15 from zero.
    static bool shownAsIs(const GraphPoint& point);
    static SeriesScaleStruct scaleForData(const GraphPoint* points, std::int32_t n,
                                          std::optional<double> goalValue, double& step);
    // The value rounded to a whole number of steps, halves away from zero; itself without a
    // step.
    static double roundY(double v, double step);
    // One scale over the scales of the series that have points: the widest ranges, with a time
    // range of at least 1 s.
    static SeriesScaleStruct combined(const std::vector<SeriesScaleStruct>& scales);
    // The step of the horizontal grid: the step of the last series scaled, made coarser when a
    // wider series on the same scale would get more than kMostGridLines of it.
    // `mostLines` is less where the chart has room for fewer labels.
    static double gridStep(const SeriesScaleStruct& scale, double step,
                           std::size_t mostLines = kMostGridLines);
    // The values of the horizontal grid lines: whole steps at least one step inside the value
    // range, each first + i x step so that no line is lost to rounding; the step made coarser
    // where the range would get more than kMostGridLines, none for a range that is not finite.
    static std::vector<double> gridValues(const SeriesScaleStruct& scale, double step,
                                          std::size_t mostLines = kMostGridLines);
};
