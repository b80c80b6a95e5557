#pragma once

#include <optional>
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
    // With exactly `decimals` decimals, no grouping (a share in per cent, a measurement).
    static std::string fixed(double value, int decimals);

    // Whether a cell shows the value as a figure: finite, and fewer than 13 figures before the
    // point.
    static bool shown(double value);
    // What stands in place of a value no cell shows: "out of range".
    static std::string notShown();
    // A stored value as a field offers it for typing over: at most `decimals` decimals, no digit
    // groups, the empty text for what rounds to 0; none for a value no cell shows.
    static std::optional<std::string> typed(double value, int decimals);
};
