#pragma once

#include <cstdint>

namespace ui {
class TextField;
}

// Shows numbers in text fields, leaving the field empty for zero so that its placeholder shows.
class KVNumberFields {
  public:
    KVNumberFields() = delete;

    // With `andPlaceholder` the placeholder becomes the same text.
    static void showNot0Int(std::int32_t value, ui::TextField& field, bool andPlaceholder);
    // At most `maxPrecision` decimals, trailing zeros dropped, the locale's separator.
    static void showNot0Double(double value, int maxPrecision, ui::TextField& field,
                               bool andPlaceholder);
};
