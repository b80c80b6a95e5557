#include "Classes/sensors/HrGraphPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"

namespace {

constexpr double kHrGraphLabelSize = 15;
// Label cells: the time labels under the plot, the value labels left of it.
constexpr double kHrGraphXLabelHeight = 20, kHrGraphXLabelWidth = 40;
constexpr double kHrGraphYLabelHeight = 20, kHrGraphYLabelWidth = 30;
// A pause this long between two samples is a gap in the recording, left open on the graph (the
// session's statistics count such a pause as one second, too).
constexpr double kHrGraphGap = 16;

// Every from + k x minutes up to upTo, leaving out where a tick every `except` minutes (0: none)
// already stands; all ticks count from the same start. None when there would be more than
// `most`: a range of years (a session with a broken end) must not draw millions of lines.
void hrGraphAddTicks(std::vector<double>& to, double from, double upTo, int minutes,
                     std::initializer_list<int> except, double most) {
    if (minutes <= 0 || (upTo - from) / (minutes * 60.0) > most) return;
    for (long m = 0; from + m * 60.0 <= upTo; m += minutes) {
        const bool taken = std::any_of(except.begin(), except.end(),
                                       [m](int other) { return other > 0 && m % other == 0; });
        if (!taken) to.push_back(from + m * 60.0);
    }
}

}  // namespace

HrGraphPicture::HrGraphPicture(std::vector<HrValue> data, double tmFrom, double tmTo,
                               gfx::Size size)
    : data_(std::move(data)), tmFrom_(tmFrom), tmTo_(tmTo), size_(size) {}

double HrGraphPicture::valueToY(double value) const {
    if (rangeVal_ > 0) return std::round(maxY_ - (value - minVal_) / rangeVal_ * rangeY_);
    return std::round(minY_ + rangeY_ / 2);
}

double HrGraphPicture::timeToX(double time) const {
    if (maxRangeTm_ > 0) return std::round(minX_ + (time - tmFrom_) / maxRangeTm_ * rangeX_);
    return std::round(minX_ + rangeX_ / 2);
}

void HrGraphPicture::refresh() {
    minY_ = kHrGraphYLabelHeight / 2;
    maxY_ = size_.height - kHrGraphXLabelHeight;
    minX_ = kHrGraphYLabelWidth;
    maxX_ = size_.width - kHrGraphXLabelWidth / 2;
    rangeX_ = maxX_ - minX_;
    rangeY_ = maxY_ - minY_;
    maxRangeTm_ = tmTo_ - tmFrom_;

    bool any = false;
    minValReal_ = maxValReal_ = 0;
    for (const auto& v : data_) {
        if (v.val <= 0 || v.tm < tmFrom_) continue;
        minValReal_ = any ? std::min<double>(minValReal_, v.val) : v.val;
        maxValReal_ = any ? std::max<double>(maxValReal_, v.val) : v.val;
        any = true;
    }
    midVal_ = (minValReal_ + maxValReal_) / 2;
    // Whole tens around the values, a step further where a value is itself a whole ten.
    minVal_ = std::floor(minValReal_ / 10) * 10;
    if (minVal_ == minValReal_) minVal_ -= 10;
    maxVal_ = std::ceil(maxValReal_ / 10) * 10;
    if (maxVal_ == maxValReal_) maxVal_ += 10;
    if (maxVal_ - minVal_ < 20) {
        const double mid = (minVal_ + maxVal_) / 2;
        minVal_ = mid - 10;
        maxVal_ = mid + 10;
    }
    rangeVal_ = maxVal_ - minVal_;

    struct Steps {
        double from;
        int major, minor, dots;
    };
    static constexpr Steps kSteps[] = {
        {18000, 60, 15, 5}, {7200, 30, 10, 5}, {3600, 15, 5, 1}, {900, 10, 5, 1}, {0, 5, 1, 0}};
    xMajor_.clear();
    xMinor_.clear();
    xDots_.clear();
    for (const auto& s : kSteps) {
        if (maxRangeTm_ < s.from) continue;
        hrGraphAddTicks(xMajor_, tmFrom_, tmTo_, s.major, {}, rangeX_);
        hrGraphAddTicks(xMinor_, tmFrom_, tmTo_, s.minor, {s.major}, rangeX_);
        hrGraphAddTicks(xDots_, tmFrom_, tmTo_, s.dots, {s.major, s.minor}, rangeX_);
        break;
    }

    yMajor_.clear();
    const gfx::Font font = gfx::Font::system(kHrGraphLabelSize);
    const double lineHeight = gfx::textMeasurer().lineHeight(font) * 1.2;
    const int n = std::max(1, static_cast<int>(std::lround(rangeY_ / lineHeight)));
    const double unit = n >= 4 ? 10 : 5;
    const double step = std::max(unit, std::ceil(rangeVal_ / n / unit) * unit);
    for (double v = minVal_; v <= maxVal_; v += step) yMajor_.push_back(v);
    if (!yMajor_.empty() && yMajor_.back() > maxValReal_ && yMajor_.back() < maxVal_) {
        maxVal_ = yMajor_.back();
        rangeVal_ = maxVal_ - minVal_;
    }
    // A value label wider than its cell moves the plot right rather than being cut at the edge.
    for (double v : yMajor_) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", v);
        minX_ = std::max(minX_, std::ceil(gfx::textMeasurer().width(text, font)) + 6);
    }
    rangeX_ = maxX_ - minX_;
}

void HrGraphPicture::draw(gfx::Canvas& c) const {
    const double g = dark_ ? 1 : 0;
    const gfx::Color major = gfx::Color::grey(g, dark_ ? 0.25 : 0.2);
    const gfx::Color minor = gfx::Color::grey(g, dark_ ? 0.17 : 0.12);
    auto vertical = [&](double x, double top) {
        c.beginPath();
        c.moveTo({x + 0.5, top});
        c.lineTo({x + 0.5, maxY_});
        c.strokePath();
    };
    c.setAntialias(false);
    c.setLineWidth(1);
    c.setStrokeColor(major);
    c.strokeRect({minX_ + 0.5, minY_ + 0.5, rangeX_, rangeY_});
    for (double t : xMajor_) {
        const double x = timeToX(t);
        if (x != minX_ && x != maxX_) vertical(x, minY_);
    }
    c.setStrokeColor(minor);
    auto apart = [this](const std::vector<double>& ticks, double gap) {
        return ticks.size() > 2 && timeToX(ticks[1]) - timeToX(ticks[0]) >= gap;
    };
    if (apart(xMinor_, 20))
        for (double t : xMinor_) vertical(timeToX(t), minY_);
    if (apart(xDots_, 5))
        for (double t : xDots_) vertical(timeToX(t), maxY_ - 4);
    if (yMajor_.size() > 2)
        for (double v : yMajor_) {
            const double y = valueToY(v);
            if (y <= minY_ || y >= maxY_) continue;
            c.beginPath();
            c.moveTo({minX_, y + 0.5});
            c.lineTo({maxX_, y + 0.5});
            c.strokePath();
        }
    drawLabels(c);
    drawCurve(c);
}

std::vector<HrGraphPicture::Label> HrGraphPicture::timeLabels() const {
    const gfx::Font font = gfx::Font::system(kHrGraphLabelSize);
    const auto& measure = gfx::textMeasurer();
    std::vector<Label> labels;
    char text[64];
    for (double t : xMajor_) {
        if (t <= tmFrom_) continue;
        const int minutes = static_cast<int>((t - tmFrom_) / 60);
        if (minutes < 60)
            std::snprintf(text, sizeof text, "%d%s", minutes, fnd::localized("minShrt").c_str());
        else
            std::snprintf(text, sizeof text, "%d:%02d", minutes / 60, minutes % 60);
        const double w = measure.width(text, font);
        // A label at the plot's right edge stays whole inside the picture.
        const double x = std::max(minX_, std::min(timeToX(t) - w / 2, size_.width - w));
        labels.push_back({text, {x, maxY_ + 2, w, measure.lineHeight(font)}});
    }
    return labels;
}

void HrGraphPicture::drawLabels(gfx::Canvas& c) const {
    c.setAntialias(true);
    const gfx::Font font = gfx::Font::system(kHrGraphLabelSize);
    const gfx::Color ink = gfx::Color::grey(dark_ ? 0.8 : 0.2);
    const auto& measure = gfx::textMeasurer();
    const double lineHeight = measure.lineHeight(font);
    for (const auto& label : timeLabels())
        c.drawText(label.text, {label.frame.x, label.frame.y}, font, ink);
    char text[64];
    for (double v : yMajor_) {
        std::snprintf(text, sizeof text, "%.0f", v);
        const double w = measure.width(text, font);
        c.drawText(text, {minX_ - 4 - w, valueToY(v) - lineHeight / 2}, font, ink);
    }
}

std::vector<HrGraphPicture::Line> HrGraphPicture::lines() const {
    std::vector<Line> out;
    std::optional<std::pair<double, double>> before;
    bool open = false;
    // Samples on one x become one point: the peak where the values lie high, else the trough.
    std::vector<double> group;
    double groupX = 0, groupTm = 0, lastTm = 0;
    auto flush = [&] {
        if (group.empty()) return;
        const auto [lo, hi] = std::minmax_element(group.begin(), group.end());
        const double v = (*lo + *hi) / 2 >= midVal_ ? *hi : *lo;
        out.back().points.emplace_back(groupTm, v);
        group.clear();
    };
    for (const auto& s : data_) {
        if (s.val <= 0) {
            flush();
            open = false;
            before.reset();
            continue;
        }
        const double tm = std::floor(s.tm);
        if (s.tm < tmFrom_) {
            before = std::make_pair(tm, static_cast<double>(s.val));
            continue;
        }
        if (open && tm - lastTm >= kHrGraphGap) {
            flush();
            open = false;
        }
        lastTm = tm;
        const double x = timeToX(tm);
        if (!open) {
            out.emplace_back();
            // The sample just before the range leads the line in from the left edge.
            if (before && tm - before->first < kHrGraphGap) out.back().points.push_back(*before);
            before.reset();
            open = true;
        } else if (!group.empty() && x == groupX) {
            group.push_back(s.val);
            continue;
        } else if (!group.empty() && x < groupX) {
            continue;
        }
        flush();
        group.push_back(s.val);
        groupX = x;
        groupTm = tm;
    }
    flush();
    // The line ends with the last sample: after it nothing was recorded.
    return out;
}

void HrGraphPicture::drawCurve(gfx::Canvas& c) const {
    const double top = valueToY(maxValReal_) - 1, bottom = valueToY(minValReal_) + 1;
    c.save();
    c.clipToRect({minX_, top, rangeX_, bottom - top});
    c.setAntialias(true);
    c.setStrokeColor(gfx::Color::rgb(1.0, 0.4, 0.4));
    c.setLineWidth(1.5);
    for (const auto& line : lines()) {
        if (line.points.empty()) continue;
        c.beginPath();
        auto [t0, v0] = line.points.front();
        c.moveTo({timeToX(t0), valueToY(v0)});
        for (size_t i = 1; i < line.points.size(); ++i) {
            const auto [t, v] = line.points[i];
            const double gap = t - t0;
            // A longer pause reaches the new value shortly before it, not in one long slope.
            const double lead = gap >= 6 ? 3 : (gap >= 3 ? 2 : 0);
            if (lead > 0) c.lineTo({timeToX(t - lead), valueToY(v)});
            c.lineTo({timeToX(t), valueToY(v)});
            t0 = t;
        }
        c.strokePath();
    }
    c.restore();
}

std::shared_ptr<gfx::Image> HrGraphPicture::image() const {
    if (size_.width < 1 || size_.height < 1) return nullptr;
    gfx::Canvas canvas(size_, 1);
    draw(canvas);
    return canvas.makeImage();
}

std::optional<std::string> HrGraphPicture::pngData() const {
    auto picture = image();
    return picture ? picture->pngData() : std::nullopt;
}
