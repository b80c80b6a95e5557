#include "Platform/graphics/CairoFont.h"

namespace gfx {

void selectCairoFont(cairo_t* cr, const Font& font) {
    cairo_select_font_face(cr, "DejaVu Sans",
                           font.italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
}

}  // namespace gfx

// fontconfig keeps its caches for the life of the process; leak checking in sanitized builds
// should not report them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
