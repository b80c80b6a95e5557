#pragma once

#include <cstdint>

#include "Classes/ui/GraphPoint.h"
#include "Classes/ui/GraphViewCoords.h"
#include "Classes/ui/SeriesScaleStruct.h"
#include "Platform/graphics/Point.h"

// The line and dots of one chart series, handed point by point to a sink, so that drawing
// keeps nothing per point.
class GraphViewSeries {
  public:
    struct Dot {
        gfx::Point centre;
        double radius = 0;
        bool faded = false;        // a bridged zero: the series colour at half its alpha
        bool whiteCentre = false;  // a white dot of diameter 2 on top
    };

    class Sink {
      public:
        virtual ~Sink() = default;
        virtual void moveTo(gfx::Point p) = 0;
        virtual void lineTo(gfx::Point p) = 0;
        virtual void dot(const Dot& dot) = 0;
    };

    GraphViewSeries() = delete;

    // The line through the points. With `skipZeros`, zeros between values are bridged, those
    // before the first value lie on the zero level up to a straight rise at its time, and those
    // after the last value continue level with it.
    static void tracePath(const GraphPoint* points, std::int32_t n, bool skipZeros,
                          const SeriesScaleStruct& scale, const GraphViewCoords& coords,
                          Sink& sink);
    // A dot at every point: radius 3 with a white centre when the points are joined by a line,
    // else 2; with `skipZeros` the zeros are faded.
    static void traceDots(const GraphPoint* points, std::int32_t n, bool skipZeros, bool withLine,
                          const SeriesScaleStruct& scale, const GraphViewCoords& coords,
                          Sink& sink);
};
