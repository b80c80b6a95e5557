#pragma once

namespace gfx {

// A position in points; y grows downward, as on the phone's screen.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace gfx
