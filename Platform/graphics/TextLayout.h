#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Platform/graphics/Font.h"
#include "Platform/graphics/LineBreakMode.h"
#include "Platform/graphics/TextMeasurer.h"

namespace gfx {

// No view shows a text taller than this many points (over twice the tallest screen): laid out
// without a limit of lines, a text stops at the lines that fill it.
inline constexpr double kTallestText = 4096;

// Breaks text into the lines drawn in a box `maxWidth` wide, between words or after a word's
// hyphen (CharWrap: anywhere). Explicit newlines always break. With
// maxLines > 0 the text stops there, and without (0) at the lines kTallestText holds; the last
// line then carries the rest, truncated by `mode` (wrapping modes truncate at the tail). With
// maxLines == 1 no wrapping happens.
std::vector<std::string> layoutLines(const std::string& text, const Font& font, double maxWidth,
                                     int maxLines, LineBreakMode mode,
                                     const TextMeasurer& measurer);

// The bytes of the kana, ideograph or full-width form that starts at `at` (UTF-8), else 0:
// Japanese lines break between any two such characters, words or no words.
size_t japaneseCharacterAt(std::string_view text, size_t at);

// One line shortened with an ellipsis to fit `maxWidth`; Clip and the wrapping modes return the
// text unchanged when it does not fit, except that wrapping modes truncate at the tail.
std::string truncateLine(const std::string& text, const Font& font, double maxWidth,
                         LineBreakMode mode, const TextMeasurer& measurer);

}  // namespace gfx
