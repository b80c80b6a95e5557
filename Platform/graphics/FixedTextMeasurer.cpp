/*
 * Estimates text width by counting code points, so a 10-point "é", two bytes, measures 5.
 */
#include "Platform/graphics/FixedTextMeasurer.h"

namespace gfx {

double FixedTextMeasurer::width(const std::string& utf8, const Font& font) const {
    size_t codePoints = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++codePoints;
    }
    return codePoints * font.size * 0.5;
}

}  // namespace gfx
