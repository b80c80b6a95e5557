#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Number texts printed into statement texts: at most `maxDecimals` decimals of the six that
// "%f" gives (cut, not rounded again), trailing zeros and a bare point removed. The text never
// depends on the process locale. A value that is not finite has no SQL form: it is written as
// "0" and a message is logged, so a statement never carries "nan" or "inf".
std::string doubleToTrimmedCStr(int maxDecimals, double value);

// `text`, then ", " when `text` is not empty, then `item`.
std::string strAddListItem(const std::string& text, const std::string& item);

// Class operations on dates, numbers and encodings; never instantiated.
class WsUtils {
  public:
    WsUtils() = delete;

    // Encodings.
    // RFC 4648 base64 without line breaks; nullopt for no bytes.
    static std::optional<std::string> encodeBase64WithData(std::span<const std::uint8_t> data);
    static std::optional<std::string> encodeBase64WithString(std::string_view text);
    // X/Open radix-64 (l64a digits, least significant first) of |value|, "-" in front of a
    // negative value; 0 gives the empty text.
    static std::string intToRad64(std::int32_t value);
    // Reads the first `length` characters; a leading "-" negates; 0 when `length` is below 1.
    static std::int32_t charsRad64ToInt(const char* chars, int length);
    static std::int32_t strRad64ToInt(std::string_view text);
    // Keyed transposition of the text's UTF-16 code units by the stable sort order of the key's
    // code units; the text itself when the text or the key is empty.
    static std::u16string mix(std::u16string_view text, std::u16string_view key);
    // The same on UTF-8 texts. A surrogate pair split by the transposition has no UTF-8 form
    // and comes out as U+FFFD; use the UTF-16 form where that matters.
    static std::string mix(std::string_view text, std::string_view key);
};
