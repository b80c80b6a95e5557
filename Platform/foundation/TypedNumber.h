#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// What a number field takes: a whole number or a decimal, whether it may be negative, and the
// bounds its screen holds a value to, in the unit the field shows (none where it checks none).
// The reading here knows no bounds: the screen refuses a value outside them with the range.
struct NumberEntry {
    bool whole = false;
    bool negative = false;
    std::optional<double> min;
    std::optional<double> max;
    bool operator==(const NumberEntry&) const = default;
};

// Why a typed text is not a number of its field.
enum class NumberFault {
    None,
    Empty,
    // A sign, a mark or a letter where digits belong ("-", ".", "1e4" in a decimal field).
    NotDigits,
    WholeOnly,
    OneMark,
    NoNegative,
};

// The one reading of a typed number: digits of any script (Arabic-Indic and full-width read
// as 0-9), at most one decimal mark ("." or ",", the locale's or the computer keyboard's), a
// leading minus ("-" or "−") only where the field may be negative, no exponent, no grouping;
// white space at either end is ignored.
class TypedNumber {
  public:
    TypedNumber() = delete;

    struct Reading {
        std::optional<double> value;
        NumberFault fault = NumberFault::None;
    };
    // The value of a finished text, or why it has none.
    static Reading read(std::string_view text, NumberEntry entry);
    // Whether a text being typed may still become a number of the field: the empty text, a
    // lone minus and a trailing mark are on their way; a space and anything `read` refuses for
    // another reason is refused at the key.
    static NumberFault typingFault(std::string_view text, NumberEntry entry);
    // The text with every decimal digit of another script written as 0-9.
    static std::string asciiDigits(std::string_view text);
    // "Whole numbers only.", "One decimal mark only.", "No negative values.", ... in the
    // current language; empty for none.
    static std::string reason(NumberFault fault, NumberEntry entry);
};

}  // namespace fnd
