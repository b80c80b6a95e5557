#pragma once

#include <span>

// End slopes above this mean a natural end (second derivative 0).
inline constexpr float kSplineNaturalEnd = 0.99e30f;

// Second derivatives `y2` of the cubic spline through the knots (x, y), with the given end
// slopes. False, with nothing written, for fewer than two knots, knots not strictly increasing
// or arrays of unequal length.
bool spline(std::span<const float> x, std::span<const float> y, float yp1, float ypn,
            std::span<float> y2);

// The spline's value at `xv` into `result`. Logs and returns false for fewer than two knots and
// when the two knots around `xv` are equal. Outside the knots the end interval's cubic applies.
bool splint(std::span<const float> x, std::span<const float> y, std::span<const float> y2,
            float* result, float xv);
