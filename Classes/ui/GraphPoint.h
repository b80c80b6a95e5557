#pragma once

#include <memory>
#include <vector>

// One point of a chart series: x a time in seconds since the reference date (or another quantity
// that grows along the series, such as a distance), y the value there.
struct GraphPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const GraphPoint&, const GraphPoint&) = default;
};

// A series as owners hand it to a chart, in increasing x. It is shared and never changed, so a
// chart can keep drawing and looking up in it whatever its owner does meanwhile.
using GraphSeries = std::shared_ptr<const std::vector<GraphPoint>>;
