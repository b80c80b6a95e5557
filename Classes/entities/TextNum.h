#pragma once

#include <cstdint>
#include <string_view>

// The leading number of a text field, read the way a decimal text-to-number conversion reads it:
// leading blanks skipped, an optional sign, 0 when the field starts with no number. Independent
// of the locale, so stored texts read the same everywhere.
class TextNum {
  public:
    static double leadingDouble(std::string_view text);
    // Saturates at the 32-bit limits.
    static int32_t leadingInt(std::string_view text);
};
