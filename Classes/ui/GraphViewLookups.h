#pragma once

#include <cstdint>

#include "Classes/ui/GraphPoint.h"

// Values and places of a time in a series of points in increasing time order.
class GraphViewLookups {
  public:
    GraphViewLookups() = delete;

    // What a fractional index is when the time lies outside the series: 2^63.
    static constexpr double kNoIndex = 9223372036854775808.0;

    // The index of the point at the time, else of the first point after it; -1 before the first
    // point, after the last or without points.
    static std::int32_t binarySearch(const GraphPoint* points, std::int32_t n, double time);
    // The value at the time, straight between the points around it (the earlier one's when they
    // are less than 1 s apart); 0 outside the series.
    static double interpolatedValFromData(const GraphPoint* points, std::int32_t n, double time);
    // The index of the point at or before the time plus the share of the way to the next one;
    // kNoIndex outside the series.
    static double interpolatedIndFromData(const GraphPoint* points, std::int32_t n, double time);
};
