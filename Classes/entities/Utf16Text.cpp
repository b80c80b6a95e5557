/*
 * Measures, cuts and compares UTF-8 texts through ICU's UTF-16 strings, while the validity check
 * walks the bytes directly without converting them.
 */
#include "Classes/entities/Utf16Text.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace {

icu::UnicodeString utf16(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        // Moves `i` past the whole sequence and sets `c` negative when it is ill-formed.
        U8_NEXT(p, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

std::int32_t utf16Length(std::string_view text) {
    return utf16(text).length();
}

std::string utf16Prefix(std::string_view text, std::int32_t units) {
    const icu::UnicodeString u = utf16(text);
    if (units <= 0) return {};
    if (units >= u.length()) return std::string(text);
    // Cutting a character of two units after the first therefore gives an empty text.
    if (U16_IS_LEAD(u[units - 1])) --units;
    std::string out;
    u.tempSubString(0, units).toUTF8String(out);
    return out;
}

int compareUtf16(std::string_view a, std::string_view b) {
    return utf16(a).compare(utf16(b));
}
