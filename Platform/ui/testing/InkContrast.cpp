/*
 * Measures how well ink can be told from the pixels beneath it. The ink is blended over each
 * pixel, the blend is compared with that same pixel by luminance, and the median result is kept
 * with its two colours. Those colours let describe show the very pair behind the ratio.
 */
#include "Platform/ui/testing/InkContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui::testing {
namespace {

// Alpha is ignored, so translucent ink has to go through laidOver first.
double luminance(const gfx::Color& c) {
    auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// "#rrggbb".
std::string hexOf(const gfx::Color& c) {
    const auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.red), byte(c.green), byte(c.blue));
    return buf;
}

}  // namespace

double InkContrast::between(const gfx::Color& a, const gfx::Color& b) {
    const double la = luminance(a), lb = luminance(b);
    // Black on white gives 1.05 / 0.05 = 21, equal colours give 1; the order of the arguments does
    // not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

gfx::Color InkContrast::laidOver(const gfx::Color& ink, const gfx::Color& pixel) {
    const double a = std::clamp(ink.alpha, 0.0, 1.0);
    return gfx::Color::rgb(a * ink.red + (1 - a) * pixel.red, a * ink.green + (1 - a) * pixel.green,
                           a * ink.blue + (1 - a) * pixel.blue);
}

InkContrast InkContrast::over(const gfx::Color& ink, const std::vector<gfx::Color>& under) {
    if (under.empty()) return {};
    std::vector<InkContrast> measured;
    measured.reserve(under.size());
    for (const auto& p : under) {
        const gfx::Color laid = laidOver(ink, p);
        measured.push_back({between(laid, p), laid, p});
    }
    // With an even count this is the upper of the two middle ones: index 2 of 4.
    const auto middle = measured.begin() + static_cast<std::ptrdiff_t>(measured.size() / 2);
    std::nth_element(measured.begin(), middle, measured.end(),
                     [](const auto& x, const auto& y) { return x.ratio < y.ratio; });
    return *middle;
}

std::string InkContrast::describe(double floor) const {
    char figures[48];
    std::snprintf(figures, sizeof figures, "%.1f:1 (%.1f:1 wanted)", ratio, floor);
    return std::string("stands out by ") + figures + ", " + hexOf(ink) + " on " + hexOf(ground);
}

}  // namespace ui::testing
