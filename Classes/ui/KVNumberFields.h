#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class TextField;
}

// Shows numbers in text fields, leaving the field empty for zero so that its placeholder shows.
class KVNumberFields {
  public:
    KVNumberFields() = delete;

    // With `andPlaceholder` the placeholder becomes the same text.
    static void showNot0Int(std::int32_t value, ui::TextField& field, bool andPlaceholder);
    // At most `maxPrecision` decimals, trailing zeros dropped, the locale's separator; a value
    // no field shows as `showStored` shows none.
    static void showNot0Double(double value, int maxPrecision, ui::TextField& field,
                               bool andPlaceholder);
    // A stored value's text (`CellNumber::typed`). For none, a value no field shows, the field
    // is left empty and its placeholder says "out of range", shrunk to fit (a "?" where even the
    // least size does not); typing over it stores the typed value, and a field left as it is
    // keeps the stored one.
    static void showStored(const std::optional<std::string>& text, ui::TextField& field,
                           bool andPlaceholder);
    // A stored height's two parts (feet or metres, and the rest); for a height no field shows,
    // both fields as `showStored` shows none.
    static void showStoredHeight(const std::array<std::string, 2>& parts, bool unshown,
                                 ui::TextField& big, ui::TextField& small);
};
