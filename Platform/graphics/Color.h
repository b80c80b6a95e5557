#pragma once

#include <memory>

namespace gfx {

class Image;

// A colour with straight (not premultiplied) components from 0 to 1, or a picture repeated as a
// pattern (window backgrounds), in which case the components are unused.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    std::shared_ptr<const Image> pattern;

    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a, nullptr}; }
    // Components given in steps of 1/255.
    static Color rgb255(int r, int g, int b, double a = 1) {
        return rgb(r / 255.0, g / 255.0, b / 255.0, a);
    }
    static Color grey(double white, double a = 1) { return rgb(white, white, white, a); }
    static Color black() { return grey(0); }
    static Color white() { return grey(1); }
    static Color clear() { return grey(0, 0); }
    static Color withPattern(std::shared_ptr<const Image> image);

    Color withAlpha(double a) const;
    bool isClear() const { return !pattern && alpha <= 0; }
    bool operator==(const Color& other) const;
};

}  // namespace gfx
