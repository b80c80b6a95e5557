/*
 * Turns a series of points into move, line and dot calls on the caller's sink, mapping each point
 * to pixels through the coords and the given scale. Line and dots are separate passes that share
 * no state, so they can run alone or in either order. Both leave out a point whose time, value or
 * mapped position is unusable, and the line then joins its neighbours directly.
 */
#include "Classes/ui/GraphViewSeries.h"

#include <cmath>

namespace {

// A point with a NaN or infinite time or value has no place on the chart: it is left out.
bool gvsPlaceable(const GraphPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

void GraphViewSeries::tracePath(const GraphPoint* points, std::int32_t n, bool skipZeros,
                                const SeriesScaleStruct& scale, const GraphViewCoords& coords,
                                Sink& sink) {
    if (!points || n < 1) return;
    std::int32_t first = 0, last = 0;
    double lastVal = 0;
    // Finds the first and last nonzero values before drawing, since a zero is treated by its place
    // relative to them. With no nonzero value, first, last and lastVal stay 0 and the line runs
    // flat along zero.
    if (skipZeros) {
        bool found = false;
        for (std::int32_t i = 0; i < n; ++i) {
            if (points[i].y == 0 || !gvsPlaceable(points[i])) continue;
            if (!found) first = i;
            found = true;
            last = i;
            lastVal = points[i].y;
        }
    }
    bool started = false;
    for (std::int32_t i = 0; i < n; ++i) {
        if (!gvsPlaceable(points[i])) continue;
        const double x = coords.timeToX(points[i].x, scale);
        double y = coords.valueToY(points[i].y, scale);
        if (std::isnan(x) || std::isnan(y)) continue;
        if (!started) {
            started = true;
            sink.moveTo({x, y});
            continue;
        }
        // For values 0, 5, 0, 7, 0 the third point is skipped, so 5 joins 7, and the last is drawn
        // level with 7.
        if (skipZeros && points[i].y == 0 && i >= first) {
            if (i < last) continue;
            if (i > last) y = coords.valueToY(lastVal, scale);
        }
        // Gives the upright rise at the first value's time. When that value opens the path, moveTo
        // has already taken it and there is no rise.
        if (skipZeros && i == first) sink.lineTo({x, coords.valueToY(0, scale)});
        sink.lineTo({x, y});
    }
}

void GraphViewSeries::traceDots(const GraphPoint* points, std::int32_t n, bool skipZeros,
                                bool withLine, const SeriesScaleStruct& scale,
                                const GraphViewCoords& coords, Sink& sink) {
    if (!points || n < 1) return;
    Dot dot;
    dot.radius = withLine ? 3 : 2;
    dot.whiteCentre = withLine;
    for (std::int32_t i = 0; i < n; ++i) {
        if (!gvsPlaceable(points[i])) continue;
        dot.centre = {coords.timeToX(points[i].x, scale), coords.valueToY(points[i].y, scale)};
        if (std::isnan(dot.centre.x) || std::isnan(dot.centre.y)) continue;
        dot.faded = skipZeros && points[i].y == 0;
        sink.dot(dot);
    }
}
