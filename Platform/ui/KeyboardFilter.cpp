/*
 * Checks text one code point at a time and refuses it at the first one the keyboard cannot type;
 * empty text passes.
 */
#include "Platform/ui/KeyboardFilter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string_view>

namespace ui {
namespace {

bool isAsciiDigit(UChar32 c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool keyboardCanType(KeyboardType keyboard, const std::string& typed) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(typed.data());
    const auto length = static_cast<int32_t>(typed.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT moves i past the bytes it reads, which is why the loop has no step of its own.
        // It sets c negative for ill-formed UTF-8, so the test below comes before the choice of
        // keyboard.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
        switch (keyboard) {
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
