/*
 * Holds independent number helpers for lookup, decimal places, averages, lines, vectors and
 * interpolation; only the interpolation relies on outside code, the cubic spline functions.
 */
#include <cmath>
#include <vector>

#include "Classes/entities/CubicSpline.h"
#include "Classes/entities/KVUtils.h"

int KVUtils::getIndOfInt(std::int32_t value, std::span<const std::int32_t> values) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

int KVUtils::countDecPlaces(double value) {
    double tolerance = 0.0000005;
    int count = 0;
    // The tolerance reaches 0.5 after six steps, which every value meets.
    while (std::fabs(value - std::round(value)) > tolerance && count < 6) {
        // Value and tolerance grow together, so the tolerance stays the same relative to the
        // original value. 0.25 goes to 2.5, then 25, and gives 2.
        value *= 10;
        tolerance *= 10;
        ++count;
    }
    return count;
}

double KVUtils::doubleNot0Avg(double a, double b) {
    if (a == 0) return b;
    if (b == 0) return a;
    return (a + b) / 2;
}

gfx::Point KVUtils::solveLinearEqForPoint1(gfx::Point p1, gfx::Point p2) {
    // Points (0, 1) and (2, 5) give slope 2 and intercept 1.
    const double slope = (p2.y - p1.y) / (p2.x - p1.x);
    return {slope, p1.y - p1.x * slope};
}

VectorMagDir KVUtils::vectorMagDirFromComponents(double dx, double dy) {
    const double magnitude = std::sqrt(dx * dx + dy * dy);
    // Handled apart to avoid dividing by zero; a vector of no length gets direction 270.
    if (dx == 0) return {magnitude, dy > 0 ? 90.0 : 270.0};
    // atan covers only -90 to 90 degrees, so the other quadrants are shifted: (-1, 1) gives -45 +
    // 180 = 135 and (1, -1) gives -45 + 360 = 315.
    const double a = std::atan(dy / dx) * 180 / M_PI;
    if (dx < 0) return {magnitude, a + 180};
    if (dy < 0) return {magnitude, a + 360};
    return {magnitude, a};
}

std::optional<float> KVUtils::csplInterpolateX(float x, std::span<const float> xs,
                                               std::span<const float> ys) {
    std::vector<float> y2(xs.size());
    float value = 0;
    // spline fills y2, which splint then reads, so the order matters; if either fails there is no
    // value.
    if (!spline(xs, ys, 3e30f, 3e30f, y2) || !splint(xs, ys, y2, &value, x)) return std::nullopt;
    return value;
}
