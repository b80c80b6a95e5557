#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

// A stretch of text counted in UTF-16 code units, as the screens' field delegates count it.
struct TextRange {
    size_t location = 0;
    size_t length = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

size_t utf16Length(const std::string& utf8);
// The text with the range replaced; nullopt when the range lies outside the text or splits a
// character.
std::optional<std::string> replaceUtf16Range(const std::string& utf8, TextRange range,
                                             const std::string& replacement);

}  // namespace ui
