/*
 * Turns typed text into a double, or into the fault that says why it cannot. One scanner does the
 * character work, rewriting the text as plain ASCII and stopping at the first fault. The final
 * reading trims, scans and converts; the check made during typing uses only the scanner's fault.
 * Faults become localized messages in a separate step.
 */
#include "Platform/foundation/TypedNumber.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>

#include "Platform/foundation/Bundle.h"

namespace fnd {
namespace {

bool isMinus(UChar32 c) {
    return c == '-' || c == 0x2212;
}

bool isMark(UChar32 c) {
    return c == '.' || c == ',';
}

// ASCII white space alone: another kind, such as a no-break space, stays in the text and is a
// fault in scan.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The text as sign, ASCII digits and at most one '.', or the first fault met; `digits` counts
// the digits read.
struct Scan {
    std::string plain;
    int digits = 0;
    NumberFault fault = NumberFault::None;
};

Scan scan(std::string_view text, NumberEntry entry) {
    Scan s;
    bool marked = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        const int32_t start = i;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative value for ill-formed UTF-8.
        if (c < 0) {
            s.fault = NumberFault::NotDigits;
            return s;
        }
        if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER) {
            s.plain += static_cast<char>('0' + u_charDigitValue(c));
            ++s.digits;
        } else if (isMinus(c) && start == 0) {
            if (!entry.negative) {
                s.fault = NumberFault::NoNegative;
                return s;
            }
            s.plain += '-';
        } else if (isMinus(c) && !entry.negative) {
            // Where negatives are allowed, a minus past the start, as in "1-2", goes to the last
            // branch instead.
            s.fault = NumberFault::NoNegative;
            return s;
        } else if (isMark(c)) {
            if (entry.whole) {
                s.fault = NumberFault::WholeOnly;
                return s;
            }
            if (marked) {
                s.fault = NumberFault::OneMark;
                return s;
            }
            marked = true;
            // A comma becomes a point too, so "1,234" reads as 1.234, not as a grouped thousand.
            s.plain += '.';
        } else {
            s.fault = entry.whole ? NumberFault::WholeOnly : NumberFault::NotDigits;
            return s;
        }
    }
    return s;
}

}  // namespace

TypedNumber::Reading TypedNumber::read(std::string_view text, NumberEntry entry) {
    text = trimmed(text);
    if (text.empty()) return {std::nullopt, NumberFault::Empty};
    Scan s = scan(text, entry);
    if (s.fault != NumberFault::None) return {std::nullopt, s.fault};
    // A lone "-" ends here, so below this line the text still has a character once its sign is
    // removed.
    if (s.digits == 0) return {std::nullopt, NumberFault::NotDigits};
    std::string_view plain = s.plain;
    // The sign is put back at the return: "-,5" is scanned to "-.5", converted as "0.5" and
    // returned as -0.5.
    const bool negative = plain.front() == '-';
    if (negative) plain.remove_prefix(1);
    // from_chars takes neither a leading nor a trailing point.
    std::string number = plain.front() == '.' ? "0" + std::string(plain) : std::string(plain);
    if (number.back() == '.') number.pop_back();
    double value = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                               std::chars_format::fixed);
    // A number too large for a double, such as 1 followed by 400 zeros, fails here and is reported
    // as NotDigits.
    if (res.ec != std::errc() || res.ptr != number.data() + number.size() || !std::isfinite(value))
        return {std::nullopt, NumberFault::NotDigits};
    return {negative ? -value : value, NumberFault::None};
}

// Nothing is trimmed and digits are not counted: "-" passes where negatives are allowed, but "5 "
// gives NotDigits in a decimal field and WholeOnly in a whole one.
NumberFault TypedNumber::typingFault(std::string_view text, NumberEntry entry) {
    return scan(text, entry).fault;
}

std::string TypedNumber::asciiDigits(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // An ill-formed sequence makes c negative, so it takes the other branch, which copies its
        // bytes unchanged.
        if (c > 0x7f && u_charType(c) == U_DECIMAL_DIGIT_NUMBER)
            out += static_cast<char>('0' + u_charDigitValue(c));
        else
            out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    }
    return out;
}

std::string TypedNumber::reason(NumberFault fault, NumberEntry entry) {
    switch (fault) {
        case NumberFault::None:
            return {};
        case NumberFault::Empty:
            return localized("kbdEnterANumber");
        case NumberFault::NotDigits:
            return localized(entry.whole ? "kbdWholeNumbersOnly" : "kbdDigitsOnly");
        case NumberFault::WholeOnly:
            return localized("kbdWholeNumbersOnly");
        case NumberFault::OneMark:
            return localized("kbdOneDecimalMark");
        case NumberFault::NoNegative:
            return localized("kbdNoNegativeValues");
    }
    return {};
}

}  // namespace fnd
