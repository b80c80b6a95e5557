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
    // "Weeks: enter a value from 1 to 21."
    std::string rangeMessage() const;
};
