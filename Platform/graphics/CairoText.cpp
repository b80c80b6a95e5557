/*
 * Measures and draws a line run by run, switching font family between runs; both functions split
 * the text alike, so their advances agree.
 */
#include "Platform/graphics/CairoText.h"

#include "Platform/graphics/CairoFont.h"
#include "Platform/graphics/FontCoverage.h"

namespace gfx {

double cairoTextAdvance(cairo_t* cr, const std::string& text, const Font& font) {
    // Run offsets index this cleaned copy, not the caller's text.
    const std::string utf8 = wellFormedUtf8(text);
    double advance = 0;
    for (const FontRun& run : fontRuns(utf8)) {
        selectCairoFont(cr, font, run.family);
        cairo_text_extents_t e;
        cairo_text_extents(cr, utf8.substr(run.begin, run.length).c_str(), &e);
        advance += e.x_advance;
    }
    return advance;
}

void showCairoText(cairo_t* cr, const std::string& text, const Font& font) {
    const std::string utf8 = wellFormedUtf8(text);
    for (const FontRun& run : fontRuns(utf8)) {
        selectCairoFont(cr, font, run.family);
        // cairo_show_text moves the current point by the run's advance, so the next run continues
        // there.
        cairo_show_text(cr, utf8.substr(run.begin, run.length).c_str());
    }
}

}  // namespace gfx
