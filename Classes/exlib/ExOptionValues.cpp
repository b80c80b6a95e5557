/*
 * Stateless conversions between an exercise's stored options and what the option controls show.
 * Typed digits are vetted change by change and turned into a number separately.
 */
#include "Classes/exlib/ExOptionValues.h"
#include "Classes/entities/LogVal.h"

#include <algorithm>
#include <cctype>

namespace ExOptionValues {

int tmTypeSegment(std::int32_t tmType) {
    return tmType == 1 ? 1 : 0;
}

std::int32_t tmTypeOfSegment(int segment) {
    return segment == 1 ? 1 : 0;
}

std::string tmTypeFormatKey(int segment) {
    return segment == 1 ? "exTmTypeMS1" : "exTmTypeHMS";
}

std::string bdyPcntText(std::int32_t bdyPcnt) {
    return std::to_string(bdyPcnt);
}

bool bdyPcntAccepts(const std::string& text, std::size_t replacedLength,
                    const std::string& replacement) {
    if (replacement.empty()) return true;
    if (!std::all_of(replacement.begin(), replacement.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    // The replaced part is counted out before the new one is counted in: "100" with one character
    // replaced by "25" gives 3 - 1 + 2 = 4 and is refused. The min keeps the unsigned difference
    // from wrapping.
    return text.size() - std::min(replacedLength, text.size()) + replacement.size() < 4;
}

std::int32_t bdyPcntValue(const std::string& text) {
    std::int32_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Clamping at each digit keeps a long run of digits from overflowing: "999" goes 9, 99,
        // 100.
        value = std::min(100, value * 10 + (c - '0'));
    }
    return value;
}

std::string bdyPcntHelp(std::int32_t logvals) {
    return (logvals & LogVal::BodyLess) ? "exAWGTInfo" : "exBWGTInfo";
}

}  // namespace ExOptionValues
