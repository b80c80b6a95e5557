#pragma once

#include <cstdint>
#include <optional>

// Where the skinfold table goes while a row is typed in: moved up by a row and scrolled so that
// the row stands above the keyboard and its OK bar, and put back when the keyboard goes.
class FatSFScrolling {
  public:
    FatSFScrolling() = delete;

    struct Move {
        // Points the table's top goes up by, 0 to leave it.
        std::int32_t moveUpBy = 0;
        // The table's new content offset, none to leave it.
        std::optional<double> newOffset;
    };
    // `pointY` is the bottom of the edited row in table coordinates, `rowHeight` that row's
    // height; `okHeight` the height of the bar's OK button; `atRest` the table's top is still
    // where it was laid out.
    static Move pointAboveKeyboard(double pointY, double offsetY, std::int32_t origH,
                                   std::int32_t kbdHeight, double okHeight, std::int32_t rowHeight,
                                   bool atRest);
    // Whether putting the table back also scrolls it to its top: when it is scrolled and either
    // cannot scroll or its header and rows fit its resting height.
    static bool backToTop(double offsetY, bool scrollEnabled, double contentHeight,
                          std::int32_t origH);
};
