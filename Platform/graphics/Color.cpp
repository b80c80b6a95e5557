/*
 * Builds colours by copying: a pattern starts from opaque white, an alpha change keeps the
 * pattern, and equality compares patterns by pointer, not by content.
 */
#include "Platform/graphics/Color.h"

namespace gfx {

Color Color::withPattern(std::shared_ptr<const Image> image) {
    Color c = white();
    c.pattern = std::move(image);
    return c;
}

Color Color::withAlpha(double a) const {
    Color c = *this;
    c.alpha = a;
    return c;
}

bool Color::operator==(const Color& o) const {
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha &&
           pattern == o.pattern;
}

}  // namespace gfx
