#pragma once

#include "Classes/ui/SeriesScaleStruct.h"
#include "Platform/graphics/Rect.h"

// Where times and values lie in a chart's rectangle. Positions are single precision rounded to
// whole points, halves away from zero; larger values lie higher.
struct GraphViewCoords {
    gfx::Rect chart;
    // The time axis; when both are equal each scale's own time range is used.
    double minTime = 0;
    double maxTime = 0;

    // The chart rectangle inside a view's bounds: room for the value and date labels with axes,
    // 5 points on every side without.
    static gfx::Rect chartRect(const gfx::Rect& bounds, bool drawAxis);

    float valueToY(double value, const SeriesScaleStruct& scale) const;
    float timeToX(double time, const SeriesScaleStruct& scale) const;
    // The time at x on the time axis; 0 when the axis has no length.
    float xToTime(double x) const;
};
