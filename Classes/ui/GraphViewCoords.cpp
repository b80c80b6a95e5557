#include "Classes/ui/GraphViewCoords.h"

#include <algorithm>
#include <cmath>

namespace {

// Far outside any chart, yet a place the canvas can draw to: a value or time beyond the axis
// lies there, on the line it would take.
constexpr double kGvcFarthest = 1e6;

float gvcPlace(double v) {
    if (std::isnan(v)) return static_cast<float>(v);
    return std::round(static_cast<float>(std::clamp(v, -kGvcFarthest, kGvcFarthest)));
}

}  // namespace

gfx::Rect GraphViewCoords::chartRect(const gfx::Rect& b, bool drawAxis) {
    if (drawAxis) return {b.x + 15, b.y + 10, b.width - 30, b.height - 35};
    return {b.x + 5, b.y + 5, b.width - 10, b.height - 10};
}

float GraphViewCoords::valueToY(double value, const SeriesScaleStruct& s) const {
    const double y =
        chart.y + chart.height - chart.height * (value - s.minVal) / s.rangeVal + s.addY;
    return gvcPlace(y);
}

float GraphViewCoords::timeToX(double time, const SeriesScaleStruct& s) const {
    double base = minTime, range = maxTime - minTime;
    if (range == 0) {
        base = s.minTm;
        // A series on its own scale whose points share one time lies at the left edge.
        range = s.rangeTm != 0 ? s.rangeTm : 1;
    }
    return gvcPlace(chart.x + (time - base) / range * chart.width);
}

float GraphViewCoords::xToTime(double x) const {
    if ((maxTime - minTime) * chart.width == 0) return 0;
    return static_cast<float>(minTime + (maxTime - minTime) * (x - chart.x) / chart.width);
}
