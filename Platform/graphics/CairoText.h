#pragma once

#include <cairo.h>

#include <string>

#include "Platform/graphics/Font.h"

namespace gfx {

// A line of text in the fonts it is drawn with: each run of characters in the family that has
// their glyphs (FontCoverage), so that Japanese is drawn by the fallback family, and the advance
// measured is the one drawn. Ill-formed UTF-8 is drawn as U+FFFD.
double cairoTextAdvance(cairo_t* cr, const std::string& text, const Font& font);
// Draws the line from the current point, which it leaves at the line's end.
void showCairoText(cairo_t* cr, const std::string& text, const Font& font);

}  // namespace gfx
