#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/graphics/CairoFont.h"

namespace gfx {

// A stretch of a UTF-8 text drawn with one family: bytes [begin, begin + length).
struct FontRun {
    size_t begin = 0;
    size_t length = 0;
    FontFamily family = FontFamily::Main;

    friend bool operator==(const FontRun&, const FontRun&) = default;
};

// The text with each ill-formed part of its UTF-8 replaced by U+FFFD, as it is drawn. Cairo
// takes only UTF-8: one ill-formed byte puts its context in an error state for good, after which
// every text measures as nothing and nothing more is drawn; and a text read from a file made
// elsewhere may hold such bytes.
std::string wellFormedUtf8(const std::string& text);

// The text (well-formed UTF-8) cut into runs of one family each: a character is drawn with the main
// family when it has a glyph for it, else with the fallback family when that has one; a character
// neither has stays with the main family, which draws it as an empty box. Main thread only.
std::vector<FontRun> fontRuns(const std::string& utf8);

// The characters of a text, as it is drawn, that neither family has a glyph for, each once, in the
// order they first appear: such a character is drawn as an empty box. Characters below the space
// (line breaks, tabs) are not drawn and never listed. Main thread only.
std::vector<std::string> charactersWithoutGlyph(const std::string& utf8);

}  // namespace gfx
