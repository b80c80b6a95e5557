#include "Classes/sensors/HrGraphPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// The span of a value range is at least this, centred on the range.
constexpr double kHrPlotMinSpan = 20;

void hrPlotCentreSpan(double& lo, double& hi) {
    if (hi - lo >= kHrPlotMinSpan) return;
    const double mid = (lo + hi) / 2;
    lo = mid - kHrPlotMinSpan / 2;
    hi = mid + kHrPlotMinSpan / 2;
}

// The range of the zone (both bounds above 0) and the samples above `minValue` from `from` on;
// 0 to 0 when there is nothing.
std::pair<double, double> hrPlotRealRange(const std::vector<HrValue>& vals, double from, int hrFrom,
                                          int hrTo, int minValue) {
    std::optional<double> lo, hi;
    auto widen = [&](double v) {
        lo = lo ? std::min(*lo, v) : v;
        hi = hi ? std::max(*hi, v) : v;
    };
    if (hrFrom > 0 && hrTo > 0) {
        widen(hrFrom);
        widen(hrTo);
    }
    for (const HrValue& v : vals)
        if (v.val >= minValue && v.tm >= from) widen(v.val);
    return {lo.value_or(0), hi.value_or(0)};
}

// Without a room for labels, the most major ticks of a range however long.
constexpr double kHrPlotMostMajorTicks = 1000;

// Far outside any plot, yet a place the canvas can draw to.
constexpr double kHrPlotFarthest = 1e6;

double hrPlotPlace(double v) {
    if (std::isnan(v)) return v;
    return std::round(std::clamp(v, -kHrPlotFarthest, kHrPlotFarthest));
}

// Every `minutes` from `from` to `to`, as many as there are: the caller chose the step for the
// room, so a span of any length gives a bounded count.
std::vector<double> hrPlotTicksEvery(double from, double to, double minutes,
                                     const std::vector<const std::vector<double>*>& except) {
    std::vector<double> out;
    const double step = minutes * 60.0;
    if (!(minutes > 0) || !std::isfinite(to - from) || to < from) return out;
    const auto count = static_cast<std::int64_t>(std::floor((to - from) / step));
    for (std::int64_t k = 0; k <= count; ++k) {
        const double t = from + static_cast<double>(k) * step;
        bool taken = false;
        for (const auto* other : except)
            taken = taken || std::find(other->begin(), other->end(), t) != other->end();
        if (!taken) out.push_back(t);
    }
    return out;
}

}  // namespace

double HrGraphPlot::timeToX(double t) const {
    if (maxRangeTm > 0 && std::isfinite(maxRangeTm))
        return hrPlotPlace(minX + (t - tmFrom) / maxRangeTm * rangeX());
    return std::round(minX + rangeX() / 2);
}

double HrGraphPlot::valueToY(double v) const {
    if (rangeVal() > 0) return hrPlotPlace(maxY - (v - minVal) / rangeVal() * rangeY());
    return std::round(minY + rangeY() / 2);
}

void HrGraphPlot::setSmallValueRange(const std::vector<HrValue>& vals, int hrFrom, int hrTo) {
    auto [lo, hi] = hrPlotRealRange(vals, tmFrom, hrFrom, hrTo, 1);
    lo -= 5;
    hi += 5;
    hrPlotCentreSpan(lo, hi);
    minVal = lo;
    maxVal = hi;
}

HrGraphPlot::RealRange HrGraphPlot::setLargeValueRange(const std::vector<HrValue>& vals, int hrFrom,
                                                       int hrTo) {
    const auto [lo, hi] = hrPlotRealRange(vals, tmFrom, hrFrom, hrTo, 1);
    // The multiple of ten below (ten lower when on one) and above.
    double axisLo = std::floor(lo / 10) * 10;
    if (axisLo == lo) axisLo -= 10;
    double axisHi = std::ceil(hi / 10) * 10;
    if (axisHi == hi) axisHi += 10;
    hrPlotCentreSpan(axisLo, axisHi);
    minVal = axisLo;
    maxVal = axisHi;
    return {lo, hi, (lo + hi) / 2};
}

HrGraphPlot::TimeTicks HrGraphPlot::timeTicks(double labelRoom) const {
    const double s = tmTo - tmFrom;
    double major = 5, minor = 1, dots = 0;
    if (s >= 18000) {
        major = 60, minor = 15, dots = 5;
    } else if (s >= 7200) {
        major = 30, minor = 10, dots = 5;
    } else if (s >= 3600) {
        major = 15, minor = 5, dots = 1;
    } else if (s >= 900) {
        major = 10, minor = 5, dots = 1;
    }
    TimeTicks ticks;
    if (!std::isfinite(s) || s < 0) return ticks;
    // A longer recording than the ladder knows gets ticks as far apart as its labels need.
    const double fit = labelRoom > 0 && rangeX() > 0
                           ? std::max(1.0, std::floor(rangeX() / labelRoom))
                           : kHrPlotMostMajorTicks;
    while (s / (major * 60) > fit) {
        major *= 2, minor *= 2, dots *= 2;
    }
    ticks.major = hrPlotTicksEvery(tmFrom, tmTo, major, {});
    ticks.minor = hrPlotTicksEvery(tmFrom, tmTo, minor, {&ticks.major});
    ticks.dots = hrPlotTicksEvery(tmFrom, tmTo, dots, {&ticks.major, &ticks.minor});
    return ticks;
}

std::vector<double> HrGraphPlot::valueTicks(double labelHeight, double maxReal) {
    std::vector<double> out;
    const double n = std::max(1.0, std::round(rangeY() / (1.2 * labelHeight)));
    const double unit = n >= 4 ? 10 : 5;
    const double step = std::max(unit, std::ceil(rangeVal() / n / unit) * unit);
    for (double v = minVal; v <= maxVal; v += step) out.push_back(v);
    if (!out.empty() && out.back() > maxReal && out.back() < maxVal) maxVal = out.back();
    return out;
}

std::string HrGraphPlot::timeLabel(double secs, const std::string& minShrt) {
    // A recording of any length names its length, at most what a label holds.
    constexpr double kLongestMinutes = 1e12;
    const long long minutes =
        std::isfinite(secs) ? static_cast<long long>(std::clamp(secs / 60, 0.0, kLongestMinutes))
                            : 0;
    char text[64];
    if (minutes < 60)
        std::snprintf(text, sizeof text, "%lld%s", minutes, minShrt.c_str());
    else
        std::snprintf(text, sizeof text, "%lld:%lld", minutes / 60, minutes % 60);
    return text;
}

std::vector<std::vector<gfx::Point>> HrGraphPlot::lines(const std::vector<HrValue>& vals,
                                                        bool wholeSeconds, bool recorded) const {
    std::vector<std::vector<gfx::Point>> out;
    auto timeOf = [&](const HrValue& v) { return wholeSeconds ? std::trunc(v.tm) : v.tm; };
    std::optional<HrValue> before;  // the last valid sample before the range, not yet drawn
    std::optional<HrValue> last;    // the last sample of the open line
    for (const HrValue& v : vals) {
        if (v.val <= 0) {
            last.reset();
            before.reset();
            continue;
        }
        const double t = timeOf(v);
        // A sample with no time has no place on the graph.
        if (!std::isfinite(t)) continue;
        if (t < tmFrom) {
            before = v;
            continue;
        }
        const double y = valueToY(v.val);
        // A recording that paused is drawn with its gap, not joined across it.
        if (recorded && last && t - timeOf(*last) > kGapSeconds) last.reset();
        if (!last) {
            out.emplace_back();
            if (before) {
                out.back().push_back({timeToX(timeOf(*before)), valueToY(before->val)});
                last = before;
                before.reset();
            } else {
                out.back().push_back({timeToX(t), y});
                last = v;
                continue;
            }
        }
        auto& line = out.back();
        const double x = timeToX(t);
        if (x <= line.back().x) continue;
        const double gap = std::trunc(t) - std::trunc(timeOf(*last));
        const double lead = gap >= 6 ? 3 : gap >= 3 ? 2 : 0;
        if (lead > 0) {
            const double xStep = timeToX(t - lead);
            if (xStep > line.back().x && xStep < x) line.push_back({xStep, y});
        }
        line.push_back({x, y});
        last = v;
    }
    if (!recorded && last && !out.empty() && timeOf(*last) < tmTo) {
        const double x = timeToX(tmTo);
        if (x > out.back().back().x) out.back().push_back({x, out.back().back().y});
    }
    return out;
}

std::vector<HrValue> HrGraphPlot::mergeSameX(const std::vector<HrValue>& vals,
                                             double midVal) const {
    std::vector<HrValue> out;
    size_t i = 0;
    while (i < vals.size()) {
        const double x = timeToX(vals[i].tm);
        size_t j = i;
        int lo = 0, hi = 0;
        bool any = false, broken = false;
        // At least the sample itself: one with no time (a NaN x) equals not even itself.
        do {
            broken = broken || vals[j].val <= 0;
            if (vals[j].val > 0) {
                lo = any ? std::min(lo, vals[j].val) : vals[j].val;
                hi = any ? std::max(hi, vals[j].val) : vals[j].val;
                any = true;
            }
            ++j;
        } while (j < vals.size() && timeToX(vals[j].tm) == x);
        if (j - i == 1 || !any) {
            // One sample, or only breaks: kept as they are.
            out.insert(out.end(), vals.begin() + static_cast<long>(i),
                       vals.begin() + static_cast<long>(j));
        } else {
            HrValue v = vals[i];
            v.val = (static_cast<double>(lo) + hi) / 2.0 >= midVal ? hi : lo;
            out.push_back(v);
            // A break among them still ends the line there.
            if (broken) out.push_back(HrValue(vals[j - 1].tm, 0));
        }
        i = j;
    }
    return out;
}
