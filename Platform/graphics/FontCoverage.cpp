#include "Platform/graphics/FontCoverage.h"

#include <algorithm>
#include <map>

#include <cairo.h>
#include "Platform/graphics/CairoFont.h"

namespace gfx {

namespace {

// Whether the font maps the one character to a glyph of its own (glyph 0 is the box).
bool fontHasGlyph(const std::string& character) {
    static std::map<std::string, bool> known;
    if (auto it = known.find(character); it != known.end()) return it->second;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    selectCairoFont(cr, Font::system(12));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(cr), 0, 0, character.data(), static_cast<int>(character.size()),
        &glyphs, &count, nullptr, nullptr, nullptr);
    const bool has =
        status == CAIRO_STATUS_SUCCESS && count > 0 &&
        std::all_of(glyphs, glyphs + count, [](const cairo_glyph_t& g) { return g.index != 0; });
    cairo_glyph_free(glyphs);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return known[character] = has;
}

}  // namespace

std::vector<std::string> charactersWithoutGlyph(const std::string& utf8) {
    std::vector<std::string> missing;
    for (size_t i = 0; i < utf8.size();) {
        size_t end = i + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        const std::string character = utf8.substr(i, end - i);
        i = end;
        if (static_cast<unsigned char>(character[0]) < 0x20) continue;
        if (!fontHasGlyph(character) &&
            std::find(missing.begin(), missing.end(), character) == missing.end())
            missing.push_back(character);
    }
    return missing;
}

}  // namespace gfx
