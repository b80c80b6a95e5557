/*
 * Undoes WsUtils::mix by letting it shuffle a list of positions and then putting each code unit
 * back where it came from.
 */
#include "tests/support/web/Unmix.h"

#include <unicode/unistr.h>

#include "Classes/entities/WsUtils.h"

namespace kvtest {

namespace {

std::u16string utf16(std::string_view text) {
    const auto u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    return std::u16string(u.getBuffer(), static_cast<size_t>(u.length()));
}

}  // namespace

// Works only while mix moves code units by length and key, not by their values. If positions 0,1,2
// come back as 2,0,1, the mixed "cab" is restored to "abc".
std::u16string unmix(std::u16string_view mixed, std::u16string_view key) {
    // Mixing the positions 0, 1, 2, ... tells where each code unit came from.
    std::u16string positions(mixed.size(), u'\0');
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<char16_t>(i);
    const std::u16string from = WsUtils::mix(positions, key);
    std::u16string clear(mixed.size(), u'\0');
    for (size_t i = 0; i < from.size(); ++i) clear[static_cast<size_t>(from[i])] = mixed[i];
    return clear;
}

// Converts first because mix counts UTF-16 code units, not UTF-8 bytes.
std::string unmix(std::string_view mixed, std::string_view key) {
    const std::u16string clear = unmix(utf16(mixed), utf16(key));
    std::string out;
    icu::UnicodeString(clear.data(), static_cast<int32_t>(clear.size())).toUTF8String(out);
    return out;
}

}  // namespace kvtest
