/*
 * Turns a series into a value scale with round ends and a grid step, and such a scale into the
 * values of its grid lines. scaleForData pads the range of the values, picks the step from the
 * padded span and rounds both ends to that step, which it hands back beside the scale for
 * gridValues to use. Infinite or NaN input is left out or returned early, because the loops that
 * enlarge a step would not end on an infinite span.
 */
#include "Classes/ui/GraphViewScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond any value a person logs, and short enough for a label; a larger value is drawn at this.
constexpr double kLargestCharted = 1e15;

bool placeable(const GraphPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double charted(double v) {
    return std::clamp(v, -kLargestCharted, kLargestCharted);
}

// The step that puts about 8 to 16 grid steps on the span.
double stepForSpan(double span) {
    double step = 0.1;
    // Takes the largest power of ten that the span exceeds threefold, or 0.1 for spans up to 3. A
    // span of 25 starts at 1 and, being over 16 steps, goes to 5; a span of 12 starts at 1 and
    // goes to 2.
    for (double s = 100000; s >= 1; s /= 10) {
        if (span > 3 * s) {
            step = s;
            break;
        }
    }
    // An infinite span (an infinite value) keeps the first step instead of growing forever.
    if (!std::isfinite(span)) return step;
    if (span / step > 16) {
        while (span / step > 16) step *= 5;
    } else {
        while (span / step > 8) step *= 2;
    }
    return step;
}

}  // namespace

bool GraphViewScale::shownAsIs(const GraphPoint& point) {
    return placeable(point) && std::abs(point.y) <= kLargestCharted;
}

double GraphViewScale::roundY(double v, double step) {
    if (step <= 0) return v;
    // + 0.0 turns a rounded -0 into 0, which a label would show as "-0".
    return step * std::round(v / step) + 0.0;
}

SeriesScaleStruct GraphViewScale::scaleForData(const GraphPoint* points, std::int32_t n,
                                               std::optional<double> goalValue, double& step) {
    if (!points || n < 1) return {};
    // A point without a place on the chart (a NaN, an infinite time or value) is not drawn and
    // takes no part in the scale.
    std::int32_t first = 0;
    while (first < n && !placeable(points[first])) ++first;
    // step keeps the caller's value when there is nothing to scale.
    if (first == n) return {};
    SeriesScaleStruct s;
    s.minTm = s.maxTm = points[first].x;
    double lo = charted(points[first].y), hi = lo;
    for (std::int32_t i = first + 1; i < n; ++i) {
        if (!placeable(points[i])) continue;
        s.minTm = std::min(s.minTm, points[i].x);
        s.maxTm = std::max(s.maxTm, points[i].x);
        lo = std::min(lo, charted(points[i].y));
        hi = std::max(hi, charted(points[i].y));
    }
    s.rangeTm = s.maxTm - s.minTm;
    if (goalValue && std::isfinite(*goalValue)) {
        const double goal = charted(*goalValue);
        if (goal < lo) {
            lo = goal;
        } else if (goal > hi) {
            hi = goal;
        }
    }
    // Values from 60 to 80 get 6 on each side; a lone 100 has no range and gets 1 % of itself, 1.
    const double pad = hi - lo > lo * 0.01 ? (hi - lo) * 0.3 : hi * 0.01;
    step = stepForSpan((hi + pad) - (lo - pad));
    double bottom = roundY(lo - pad, step);
    double top = roundY(hi + pad, step);
    // A series of zeros has no padding, so both ends round to 0; moving them to -0.1 and 0.1 keeps
    // rangeVal, the divisor in GraphViewCoords::valueToY, from being 0.
    if (bottom == top) {
        bottom -= step;
        top += step;
    }
    // Rounding can eat up the padding: for 61 to 80 with step 10 the bottom 55.3 rounds to 60,
    // only 1 below the data, and is moved to 50.
    if (lo - bottom < step) bottom -= step;
    if (top - hi < step) top += step;
    s.minVal = bottom;
    s.maxVal = top;
    s.rangeVal = top - bottom;
    return s;
}

SeriesScaleStruct GraphViewScale::combined(const std::vector<SeriesScaleStruct>& scales) {
    SeriesScaleStruct c;
    for (size_t i = 0; i < scales.size(); ++i) {
        const SeriesScaleStruct& s = scales[i];
        // The first scale sets the bounds outright, so the initial values of c do not mix into the
        // result.
        c.minTm = i == 0 ? s.minTm : std::min(c.minTm, s.minTm);
        c.maxTm = i == 0 ? s.maxTm : std::max(c.maxTm, s.maxTm);
        c.minVal = i == 0 ? s.minVal : std::min(c.minVal, s.minVal);
        c.maxVal = i == 0 ? s.maxVal : std::max(c.maxVal, s.maxVal);
    }
    c.rangeTm = c.maxTm - c.minTm;
    if (c.rangeTm == 0) c.rangeTm = 1;
    c.rangeVal = c.maxVal - c.minVal;
    return c;
}

double GraphViewScale::gridStep(const SeriesScaleStruct& scale, double step,
                                std::size_t mostLines) {
    // Written as !(step > 0) to catch NaN as well. Otherwise a range of 1000 with step 10 and 20
    // lines at most goes to step 50.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(scale.rangeVal)) return step;
    const double most = static_cast<double>(std::max<std::size_t>(mostLines, 1));
    while (scale.rangeVal / step > most) step *= 5;
    return step;
}

std::vector<double> GraphViewScale::gridValues(const SeriesScaleStruct& scale, double step,
                                               std::size_t mostLines) {
    std::vector<double> values;
    if (!std::isfinite(scale.minVal) || !std::isfinite(scale.maxVal)) return values;
    SeriesScaleStruct bounds;
    bounds.rangeVal = scale.maxVal - scale.minVal;
    // Limiting the step before counting bounds the number of values built below.
    step = gridStep(bounds, step, std::min(mostLines, kMostGridLines));
    if (!(step > 0) || !std::isfinite(step)) return values;
    double first = roundY(scale.minVal + step, step);
    if (first < scale.minVal) first += step;
    double last = roundY(scale.maxVal - step, step);
    if (last > scale.maxVal) last -= step;
    // A range of one step has no line inside it: 0 to 10 with step 10 gives first 10 and last 0.
    if (!(first <= last) || !std::isfinite(last - first)) return values;
    // Rounded, not truncated, so that a quotient just under a whole number keeps the last line; 50
    // to 90 with step 10 gives 60, 70 and 80.
    const auto count = static_cast<std::int64_t>(std::llround((last - first) / step)) + 1;
    for (std::int64_t i = 0; i < count; ++i)
        values.push_back(first + static_cast<double>(i) * step);
    return values;
}
