#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/foundation/TypedNumber.h"

// A number field as a screen declares it: whole or decimal, its bounds in the unit it shows and
// its name. Its text is read by the one reading of typed numbers (`fnd::TypedNumber`) and held
// to the bounds the refusal names, so that what is said is what is checked.
struct NumberField {
    std::string name;
    fnd::NumberEntry entry;
    double min = 0;
    double max = 0;
    // The unit's text after the bounds ("kg"), empty for a count.
    std::string unit;

    struct Reading {
        // None for an empty text and for a refused one.
        std::optional<double> value;
        // Why the text is refused ("Weeks: enter a value from 1 to 21."); none when taken or empty.
        std::optional<std::string> refusal;
    };
    Reading read(std::string_view text) const;
    // The entry with the field's bounds, for the text field that shows it.
    fnd::NumberEntry boundedEntry() const;
    // "Weeks: enter a value from 1 to 21."
    std::string rangeMessage() const;

    // A field's text as the one reading takes it, for fields whose range is checked elsewhere:
    // the value, 0 for an empty text and for one refused (`refusal` says why).
    static double valueOf(std::string_view text, fnd::NumberEntry entry = {});
    // Why the text is no number of the field, after its name ("Weight: One decimal mark
    // only.", the reason alone without a name); none for a number and for an empty text.
    static std::optional<std::string> refusal(std::string_view name, std::string_view text,
                                              fnd::NumberEntry entry = {});
};
