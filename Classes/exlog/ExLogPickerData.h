#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rows of the log's three pickers without views (time length, distance unit, heart-rate zone
// or range), the rows they select, what a chosen row makes of a value, and the rule for numbers
// typed into the cardio header.
class ExLogPickerData {
  public:
    // Row titles per component, and the row each component selects.
    std::vector<std::vector<std::string>> titles;
    std::vector<int32_t> selected;

    // Hours, minutes, seconds; with `tmType` 1 minutes, seconds, tenths. `lang` 3 (Japanese)
    // writes no dot after the unit.
    void initTimeTtl(double seconds, int32_t tmType, int lang);
    void initDistUnit(int32_t unit);
    // Zone mode (`hrZone` not 0): "-" and the five zones; custom range: 50 to 249 on both sides.
    void initHrRange(int32_t hrZone, int32_t hrFrom, int32_t hrTo);

    // The total after choosing `row` in `component` of the time picker.
    static double timeWithRow(double seconds, int32_t tmType, int32_t component, int32_t row);
    // The unit code at a row of the distance unit picker.
    static int32_t distUnitAtRow(int32_t row);
    // A distance converted between miles (0) and kilometres (1); other pairs unchanged.
    static double convertDst(double dst, int32_t from, int32_t to);

    // Whether a typed change of a header field is taken: deletions always; otherwise the text
    // after the change must be a plain decimal within the field's cap.
    static bool acceptsTyped(std::string_view field, std::string_view current, size_t location,
                             size_t length, std::string_view replacement);
    // Characters a typed header field may hold; 0 for no cap.
    static size_t capOfField(std::string_view field);
};
