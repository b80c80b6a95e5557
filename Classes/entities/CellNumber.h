#pragma once

#include <string>

// A number as the tables, the day page and the log's rows show it. A received file or a restored
// backup may hold what no typed value reaches (1e308 kg, an infinite total, a value that is no
// number): such a value reads as a short "out of range" instead of hundreds of digits or "nan".
class CellNumber {
  public:
    CellNumber() = delete;

    // With the locale's decimal separator and digit grouping, at most `decimals` decimals.
    static std::string text(double value, int decimals);
    // The same, and the empty text when the value rounds to 0 at `decimals`.
    static std::string not0(double value, int decimals);
    // With exactly `decimals` decimals, no grouping (a share in per cent).
    static std::string fixed(double value, int decimals);
};
