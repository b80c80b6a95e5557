#include "Platform/ui/KeyboardFilter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string_view>

#include "Platform/foundation/NumberFormatter.h"

namespace ui {
namespace {

// Building a formatter per key press would be wasteful; fields are edited on the main thread.
const std::string& decimalSeparatorOf(const std::string& localeId) {
    thread_local std::string cachedLocale;
    thread_local std::string cachedSeparator;
    if (cachedSeparator.empty() || cachedLocale != localeId) {
        cachedSeparator = fnd::NumberFormatter(localeId).decimalSeparator();
        cachedLocale = localeId;
    }
    return cachedSeparator;
}

bool isAsciiDigit(UChar32 c) {
    return c >= '0' && c <= '9';
}

bool isDecimalMark(UChar32 c) {
    return c == '.' || c == ',';
}

}  // namespace

bool keyboardCanType(KeyboardType keyboard, const std::string& typed, const std::string& localeId) {
    const std::string* separator = nullptr;
    if (keyboard == KeyboardType::DecimalPad) separator = &decimalSeparatorOf(localeId);
    const auto* bytes = reinterpret_cast<const uint8_t*>(typed.data());
    const auto length = static_cast<int32_t>(typed.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
        switch (keyboard) {
            case KeyboardType::NumberPad:
                if (!isAsciiDigit(c)) return false;
                break;
            case KeyboardType::DecimalPad:
                if (isAsciiDigit(c) || isDecimalMark(c)) break;
                if (typed.compare(start, separator->size(), *separator) != 0) return false;
                i = start + static_cast<int32_t>(separator->size());
                break;
            case KeyboardType::PhonePad:
                if (!isAsciiDigit(c) && std::u32string_view(U"+*#,;").find(
                                            static_cast<char32_t>(c)) == std::u32string_view::npos)
                    return false;
                break;
            case KeyboardType::EmailAddress:
            case KeyboardType::URL:
                if (u_isUWhiteSpace(c) || u_iscntrl(c)) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace ui
