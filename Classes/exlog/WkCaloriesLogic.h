#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The typed calories of a workout's other part: a whole number of at most six characters.
class WkCaloriesLogic {
  public:
    static constexpr size_t kMaxChars = 6;
    // The value the dialog opens with, cut toward zero.
    static int32_t initialValue(double value);
    // A deletion always; anything else only when the text stays within six characters.
    static bool acceptsEdit(const std::string& newText, bool deletion);
    // The leading digits of the text, 0 without any.
    static int32_t valueOfText(const std::string& text);
};
