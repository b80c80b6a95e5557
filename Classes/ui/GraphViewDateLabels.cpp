#include "Classes/ui/GraphViewDateLabels.h"

std::vector<GraphViewDateLabels::Label> GraphViewDateLabels::place(const std::vector<double>& times,
                                                                   const GraphViewCoords& coords,
                                                                   const SeriesScaleStruct& scale) {
    std::vector<Label> labels;
    if (times.empty()) return labels;
    const double spacing = coords.chart.width / static_cast<double>(times.size());
    const double left = coords.chart.x, right = coords.chart.x + coords.chart.width;
    bool big = true;
    for (double t : times) {
        const float x = coords.timeToX(t, scale);
        if (left <= x && x <= right) labels.push_back({t, x, big});
        if (spacing < 30) big = !big;
    }
    return labels;
}
