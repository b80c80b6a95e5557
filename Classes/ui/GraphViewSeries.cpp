#include "Classes/ui/GraphViewSeries.h"

void GraphViewSeries::tracePath(const GraphPoint* points, std::int32_t n, bool skipZeros,
                                const SeriesScaleStruct& scale, const GraphViewCoords& coords,
                                Sink& sink) {
    if (!points || n < 1) return;
    std::int32_t first = 0, last = 0;
    double lastVal = 0;
    if (skipZeros) {
        bool found = false;
        for (std::int32_t i = 0; i < n; ++i) {
            if (points[i].y == 0) continue;
            if (!found) first = i;
            found = true;
            last = i;
            lastVal = points[i].y;
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const double x = coords.timeToX(points[i].x, scale);
        double y = coords.valueToY(points[i].y, scale);
        if (i == 0) {
            sink.moveTo({x, y});
            continue;
        }
        if (skipZeros && points[i].y == 0 && i >= first) {
            if (i < last) continue;
            if (i > last) y = coords.valueToY(lastVal, scale);
        }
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
        dot.centre = {coords.timeToX(points[i].x, scale), coords.valueToY(points[i].y, scale)};
        dot.faded = skipZeros && points[i].y == 0;
        sink.dot(dot);
    }
}
