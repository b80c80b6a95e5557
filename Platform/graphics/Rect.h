#pragma once

#include "Platform/graphics/EdgeInsets.h"
#include "Platform/graphics/Point.h"
#include "Platform/graphics/Size.h"

namespace gfx {

// A rectangle in points; the width and height of every rectangle the layer makes are not negative.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rect() = default;
    Rect(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}
    Rect(Point origin, Size size)
        : x(origin.x), y(origin.y), width(size.width), height(size.height) {}

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool contains(Point p) const;
    bool intersects(const Rect& other) const;
    // The common part, or an empty rectangle at the origin when there is none.
    Rect intersection(const Rect& other) const;
    Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gfx
