/*
 * Measures text through a private cairo context whose one-pixel surface is never drawn on.
 */
#include "Platform/graphics/CairoTextMeasurer.h"

#include "Platform/graphics/CairoFont.h"
#include "Platform/graphics/CairoText.h"

namespace gfx {

CairoTextMeasurer::CairoTextMeasurer()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      cr_(cairo_create(surface_)) {}

CairoTextMeasurer::~CairoTextMeasurer() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

double CairoTextMeasurer::width(const std::string& utf8, const Font& font) const {
    return cairoTextAdvance(cr_, utf8, font);
}

// The font is selected on each call because an earlier measurement may have left another one on
// the shared context. The sum leaves out any line gap that cairo's own height may include.
double CairoTextMeasurer::lineHeight(const Font& font) const {
    selectCairoFont(cr_, font);
    cairo_font_extents_t e;
    cairo_font_extents(cr_, &e);
    return e.ascent + e.descent;
}

double CairoTextMeasurer::ascent(const Font& font) const {
    selectCairoFont(cr_, font);
    cairo_font_extents_t e;
    cairo_font_extents(cr_, &e);
    return e.ascent;
}

}  // namespace gfx
