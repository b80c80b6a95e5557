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

// How many bytes from `i` on begin a well-formed UTF-8 character: all of it when it is whole, or
// the part that could still begin one (at least 1, the byte that cannot).
size_t characterPrefix(const std::string& text, size_t i, bool& whole) {
    const auto byte = [&text](size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
    };
    const unsigned char lead = byte(i);
    whole = lead < 0x80;
    if (whole) return 1;
    size_t length = 0;
    // Overlong forms, surrogates and code points above U+10FFFF narrow the second byte.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    size_t n = 1;
    for (; n < length; ++n) {
        const unsigned char b = byte(i + n);
        if (b < low || b > high) break;
        low = 0x80;
        high = 0xBF;
    }
    whole = n == length;
    return n;
}

bool drawn(const std::string& character) {
    return static_cast<unsigned char>(character[0]) >= 0x20;
}

}  // namespace

std::string wellFormedUtf8(const std::string& text) {
    std::string out;
    // The text before this is in `out`.
    size_t copied = 0;
    bool whole = true;
    for (size_t i = 0; i < text.size();) {
        const size_t n = characterPrefix(text, i, whole);
        if (!whole) {
            out.append(text, copied, i - copied);
            out += "\xEF\xBF\xBD";
            copied = i + n;
        }
        i += n;
    }
    if (copied == 0) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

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

std::vector<std::string> charactersWithoutGlyph(const std::string& text) {
    const std::string utf8 = wellFormedUtf8(text);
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
