/*
 * Interpolates a smooth curve through given points. spline() solves a tridiagonal system once for
 * the second derivatives at the knots, and splint() then evaluates the curve at any position from
 * those and the same `x` and `y`.
 */
#include "Classes/entities/CubicSpline.h"

#include <vector>

#include "Platform/foundation/Log.h"

bool spline(std::span<const float> x, std::span<const float> y, float yp1, float ypn,
            std::span<float> y2) {
    const size_t n = x.size();
    if (n < 2 || y.size() != n || y2.size() != n) return false;
    // Equal or falling knots would divide by zero and fill the derivatives with NaN.
    for (size_t i = 1; i < n; ++i) {
        // Written as a negation so that a NaN knot is refused too.
        if (!(x[i] > x[i - 1])) {
            fnd::logMessage("spline: knots not strictly increasing");
            return false;
        }
    }
    std::vector<float> u(n - 1);
    // An end slope above kSplineNaturalEnd asks for a natural end, with second derivative 0;
    // otherwise the curve takes the given slope there.
    if (yp1 > kSplineNaturalEnd) {
        y2[0] = u[0] = 0.0f;
    } else {
        y2[0] = -0.5f;
        double h = double(x[1]) - x[0];
        u[0] = static_cast<float>((3.0 / h) * ((double(y[1]) - y[0]) / h - yp1));
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        double sig = (double(x[i]) - x[i - 1]) / (double(x[i + 1]) - x[i - 1]);
        double p = sig * y2[i - 1] + 2.0;
        // During this forward pass `y2` holds elimination factors, not derivatives; the backward
        // loop at the end turns them into the result, using `u` as the right-hand sides.
        y2[i] = static_cast<float>((sig - 1.0) / p);
        double d = (double(y[i + 1]) - y[i]) / (double(x[i + 1]) - x[i]) -
                   (double(y[i]) - y[i - 1]) / (double(x[i]) - x[i - 1]);
        u[i] = static_cast<float>((6.0 * d / (double(x[i + 1]) - x[i - 1]) - sig * u[i - 1]) / p);
    }
    double qn = 0.0, un = 0.0;
    if (ypn <= kSplineNaturalEnd) {
        double h = double(x[n - 1]) - x[n - 2];
        qn = 0.5;
        un = (3.0 / h) * (ypn - (double(y[n - 1]) - y[n - 2]) / h);
    }
    y2[n - 1] = static_cast<float>((un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0));
    for (size_t k = n - 1; k-- > 0;) y2[k] = static_cast<float>(double(y2[k]) * y2[k + 1] + u[k]);
    return true;
}

bool splint(std::span<const float> x, std::span<const float> y, std::span<const float> y2,
            float* result, float xv) {
    const size_t n = x.size();
    if (n < 2 || y.size() != n || y2.size() != n) {
        fnd::logMessage("Bad xa input to function splint()");
        return false;
    }
    size_t lo = 0, hi = 1;
    // The first interval is tried directly, the others by bisection. A position outside the knots
    // ends in the first or last interval and is extrapolated from it.
    if (!(xv >= x[0] && xv < x[1])) {
        lo = 0;
        hi = n - 1;
        while (hi - lo > 1) {
            size_t k = (hi + lo) / 2;
            if (x[k] > xv)
                hi = k;
            else
                lo = k;
        }
    }
    double h = double(x[hi]) - x[lo];
    if (h == 0.0) {
        fnd::logMessage("Bad xa input to function splint()");
        return false;
    }
    // The weights add up to 1: between knots 2 and 4, position 3 gives 0.5 each. With both second
    // derivatives 0 the result is the straight line.
    double a = (x[hi] - double(xv)) / h;
    double b = (double(xv) - x[lo]) / h;
    *result =
        static_cast<float>(a * y[lo] + b * y[hi] +
                           ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6.0);
    return true;
}
