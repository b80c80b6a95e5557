#include "Platform/graphics/FontCoverage.h"

#include <algorithm>
#include <map>
#include <optional>

#include <cairo.h>

namespace gfx {

namespace {

// Whether the family maps the one character to a glyph of its own (glyph 0 is the box).
bool familyHasGlyph(FontFamily family, const std::string& character) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    selectCairoFont(cr, Font::system(12), family);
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
    return has;
}

// The family that has a glyph for the character, the main one first; none when neither has.
std::optional<FontFamily> familyWithGlyph(const std::string& character) {
    static std::map<std::string, std::optional<FontFamily>> known;
    if (auto it = known.find(character); it != known.end()) return it->second;
    std::optional<FontFamily> family;
    if (familyHasGlyph(FontFamily::Main, character))
        family = FontFamily::Main;
    else if (familyHasGlyph(FontFamily::Fallback, character))
        family = FontFamily::Fallback;
    return known[character] = family;
}

// Where the UTF-8 character that starts at `i` ends.
size_t characterEnd(const std::string& utf8, size_t i) {
    size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    return end;
}

bool drawn(const std::string& character) {
    return static_cast<unsigned char>(character[0]) >= 0x20;
}

}  // namespace

std::vector<FontRun> fontRuns(const std::string& utf8) {
    std::vector<FontRun> runs;
    if (utf8.empty()) return runs;
    // The main family has every printable ASCII character.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return {{0, utf8.size(), FontFamily::Main}};
    for (size_t i = 0; i < utf8.size();) {
        const size_t end = characterEnd(utf8, i);
        const std::string character = utf8.substr(i, end - i);
        const FontFamily family = drawn(character)
                                      ? familyWithGlyph(character).value_or(FontFamily::Main)
                                      : FontFamily::Main;
        if (!runs.empty() && runs.back().family == family)
            runs.back().length += end - i;
        else
            runs.push_back({i, end - i, family});
        i = end;
    }
    return runs;
}

std::vector<std::string> charactersWithoutGlyph(const std::string& utf8) {
    std::vector<std::string> missing;
    for (size_t i = 0; i < utf8.size();) {
        const size_t end = characterEnd(utf8, i);
        const std::string character = utf8.substr(i, end - i);
        i = end;
        if (!drawn(character)) continue;
        if (!familyWithGlyph(character) &&
            std::find(missing.begin(), missing.end(), character) == missing.end())
            missing.push_back(character);
    }
    return missing;
}

}  // namespace gfx
