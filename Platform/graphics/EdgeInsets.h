/*
 * Holds a distance for each edge, zero by default, compared by value.
 */
#pragma once

namespace gfx {

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace gfx
