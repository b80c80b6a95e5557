#pragma once

#include <cairo.h>

#include "Platform/graphics/Font.h"

namespace gfx {

// The families the program draws with: DejaVu Sans, and IPAexGothic for the characters DejaVu
// Sans has no glyph for (Japanese).
enum class FontFamily { Main, Fallback };

// Makes the font of a family current on a cairo context; the one place that names the families.
void selectCairoFont(cairo_t* cr, const Font& font, FontFamily family = FontFamily::Main);

}  // namespace gfx
