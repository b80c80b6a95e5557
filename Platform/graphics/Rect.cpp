/*
 * Point tests, overlap and insets for rectangles, each computed from the edges without changing
 * the operands.
 */
#include "Platform/graphics/Rect.h"

#include <algorithm>

namespace gfx {

bool Rect::contains(Point p) const {
    return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isEmpty();
}

Rect Rect::intersection(const Rect& other) const {
    double left = std::max(x, other.x);
    double top = std::max(y, other.y);
    double right = std::min(maxX(), other.maxX());
    double bottom = std::min(maxY(), other.maxY());
    // Rectangles that merely touch have right == left, so they do not intersect.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

Rect Rect::insetBy(double dx, double dy) const {
    // Size stops at zero but the origin still moves: width 10 with dx 8 gives x + 8, width 0.
    return {x + dx, y + dy, std::max(0.0, width - 2 * dx), std::max(0.0, height - 2 * dy)};
}

Rect Rect::inset(const EdgeInsets& e) const {
    return {x + e.left, y + e.top, std::max(0.0, width - e.left - e.right),
            std::max(0.0, height - e.top - e.bottom)};
}

}  // namespace gfx
