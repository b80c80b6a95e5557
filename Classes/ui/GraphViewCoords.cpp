#include "Classes/ui/GraphViewCoords.h"

#include <cmath>

gfx::Rect GraphViewCoords::chartRect(const gfx::Rect& b, bool drawAxis) {
    if (drawAxis) return {b.x + 15, b.y + 10, b.width - 30, b.height - 35};
    return {b.x + 5, b.y + 5, b.width - 10, b.height - 10};
}

float GraphViewCoords::valueToY(double value, const SeriesScaleStruct& s) const {
    const double y =
        chart.y + chart.height - chart.height * (value - s.minVal) / s.rangeVal + s.addY;
    return std::round(static_cast<float>(y));
}

float GraphViewCoords::timeToX(double time, const SeriesScaleStruct& s) const {
    double base = minTime, range = maxTime - minTime;
    if (range == 0) {
        base = s.minTm;
        // A series on its own scale whose points share one time lies at the left edge.
        range = s.rangeTm != 0 ? s.rangeTm : 1;
    }
    return std::round(static_cast<float>(chart.x + (time - base) / range * chart.width));
}

float GraphViewCoords::xToTime(double x) const {
    if ((maxTime - minTime) * chart.width == 0) return 0;
    return static_cast<float>(minTime + (maxTime - minTime) * (x - chart.x) / chart.width);
}
