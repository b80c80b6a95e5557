#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/entities/NumberField.h"

// The typed calories of a workout's other part: a whole number of at most six characters.
class WkCaloriesLogic {
  public:
    static constexpr size_t kMaxChars = 6;
    // The value the dialog opens with, cut toward zero.
    static int32_t initialValue(double value);
    // A deletion always; anything else only when the text stays within six characters.
    static bool acceptsEdit(const std::string& newText, bool deletion);
    // The typed whole number, 0 for an empty text; none and why ("Calories besides cardio: Whole
    // numbers only.") for a text that is no whole number, none of whose digits is kept.
    static NumberField::Reading read(const std::string& text);
};
