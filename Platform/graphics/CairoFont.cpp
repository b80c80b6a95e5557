#include "Platform/graphics/CairoFont.h"

namespace gfx {

namespace {

// Glyph advances as the font gives them, not rounded to the pixels of one scale: a text measured
// in points takes the same room when drawn at two or three pixels a point.
const cairo_font_options_t* exactMetrics() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        return o;
    }();
    return options;
}

}  // namespace

void selectCairoFont(cairo_t* cr, const Font& font, FontFamily family) {
    cairo_set_font_options(cr, exactMetrics());
    cairo_select_font_face(cr, family == FontFamily::Main ? "DejaVu Sans" : "IPAexGothic",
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
