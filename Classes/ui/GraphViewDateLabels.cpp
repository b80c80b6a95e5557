/*
 * Thins the date labels until their texts stand apart. place lays out every stride-th time with
 * gvdlEvery, measures the texts with gvdlApart and moves to the next larger stride when two come
 * too close. Each try builds its labels anew, since another stride changes turns and left
 * neighbours, and with them the widths.
 */
#include "Classes/ui/GraphViewDateLabels.h"

#include <algorithm>
#include <cmath>

namespace {

// The labels of every `stride`-th time, in the order of the times, with their left neighbours.
std::vector<GraphViewDateLabels::Label> gvdlEvery(const std::vector<double>& times,
                                                  std::size_t stride, const GraphViewCoords& coords,
                                                  const SeriesScaleStruct& scale) {
    std::vector<GraphViewDateLabels::Label> labels;
    // Rounded up, since the first time takes a turn too: 7 times at stride 2 give 4 turns. On a
    // chart 100 points wide that is 25 each, under 30, so the sizes alternate.
    const std::size_t turns = (times.size() + stride - 1) / stride;
    const double spacing = coords.chart.width / static_cast<double>(turns);
    const double left = coords.chart.x, right = coords.chart.x + coords.chart.width;
    bool big = true;
    for (std::size_t i = 0; i < times.size(); i += stride) {
        const float x = coords.timeToX(times[i], scale);
        if (left <= x && x <= right) labels.push_back({times[i], x, big, std::nullopt});
        if (spacing < 30) big = !big;
    }
    // Taken once labels has stopped growing, as a later push_back could move its elements. Sorting
    // pointers leaves the labels themselves in the order of the times.
    std::vector<GraphViewDateLabels::Label*> byX;
    for (auto& label : labels) byX.push_back(&label);
    std::stable_sort(byX.begin(), byX.end(),
                     [](const auto* a, const auto* b) { return a->x < b->x; });
    for (std::size_t i = 1; i < byX.size(); ++i) byX[i]->leftTime = byX[i - 1]->time;
    return labels;
}

bool gvdlApart(const std::vector<GraphViewDateLabels::Label>& labels,
               const GraphViewDateLabels::Width& width) {
    std::vector<std::pair<double, double>> spans;  // the texts' left and right ends
    for (const auto& label : labels) {
        const double w = width(label.time, label.leftTime, label.big);
        // A text without width, such as an empty one, takes no room between its neighbours.
        if (w > 0) spans.push_back({label.x - w / 2, label.x + w / 2});
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first - spans[i - 1].second < GraphViewDateLabels::kGap) return false;
    return true;
}

}  // namespace

std::vector<GraphViewDateLabels::Label> GraphViewDateLabels::place(const std::vector<double>& times,
                                                                   const GraphViewCoords& coords,
                                                                   const SeriesScaleStruct& scale,
                                                                   const Width& width) {
    if (times.empty()) return {};
    if (!width) return gvdlEvery(times, 1, coords, scale);
    // No two texts fit in less than the gap: fewer strides are not tried.
    const double room = std::max(1.0, std::floor(coords.chart.width / kGap));
    // With 1000 times on 345 points, room is 172 and the search starts at stride 6.
    std::size_t stride = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(static_cast<double>(times.size()) / room)));
    for (;; ++stride) {
        auto labels = gvdlEvery(times, stride, coords, scale);
        // At a stride of times.size() or more only the first time remains, so the loop ends
        // however wide its text is.
        if (stride >= times.size() || gvdlApart(labels, width)) return labels;
    }
}
