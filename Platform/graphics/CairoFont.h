#pragma once

#include <cairo.h>

#include "Platform/graphics/Font.h"

namespace gfx {

// Makes the font current on a cairo context; the one place that names the font family.
void selectCairoFont(cairo_t* cr, const Font& font);

}  // namespace gfx
