#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The arithmetic that keeps an edited row of the log above the keyboard or picker and its bar,
// whether the table may scroll, and the buttons of the picker bar for the field being edited,
// as functions of frames, offsets and heights.
class ExLogScrolling {
  public:
    ExLogScrolling() = delete;

    // The bar above the keyboard: the OK button's height and its margins.
    static int32_t barHeight(double okHeight) { return static_cast<int32_t>(okHeight + 22); }

    // How far the table moves up for an edited row `rowHeight` high: not at all for tall rows
    // (over 70 points) on a window lower than 500 points or under the top banner.
    static int32_t moveViewBy(double rowHeight, bool anyRowTall, double windowHeight, bool banner);

    // The table point (content coordinates) kept just above the bar while a row is edited: the
    // bottom of the row after it when there is one and both rows fit above the bar of a table
    // `defH` high, so that the next row's fields can be tapped while typing; else the edited
    // row's bottom.
    static double keptPoint(double rowTop, double rowBottom, std::optional<double> nextBottom,
                            int32_t defH, int32_t kbdHeight, int32_t bar);

    struct Scroll {
        int32_t moveUpBy = 0;             // the table's top goes up by this, its bottom stays
        std::optional<double> newOffset;  // the content offset to scroll to
    };
    // Brings a point of the table (its y in content coordinates) 5 points above the bar; a point
    // within 15 points above it stays; the table never scrolls above its top.
    static Scroll scrollPointAboveKbd(double pointY, double offset, int32_t defH, int32_t kbdHeight,
                                      int32_t bar, int32_t by, bool tableAtRest);

    struct ScrollingInput {
        bool watchActive = false;
        bool hasPerformedBar = false;
        bool performedOn = false;
        bool supset = false;
        // The page before the first move or after the last: no move, its header and notes.
        bool noMove = false;
        bool tableAtRest = true;
        double row0Height = 0;
        double noteBottom = 0;
        double headerHeight = 0;
        int64_t sets = 0;
        double tableHeight = 0;
    };
    static bool scrollingEnabled(const ScrollingInput& in);

    // The field being edited, as the bar tells them apart.
    enum class Field {
        TimeFromTo,
        RowRest,
        RowTime,
        RowWeight,
        Calories,
        HeartRate,
        Distance,
        Other
    };
    // Which frame a bar button takes.
    enum class Frame { Off, Now, Pcnt, Pcnt1RM, Cal };
    struct Bar {
        Frame nowFrame = Frame::Off;
        std::string nowTitle;  // a localisation key, or the text itself
        bool nowStopwatch = false;
        Frame typeFrame = Frame::Off;
        std::vector<std::string> typeTitles;
        bool typeTimer = false;
        int32_t defButtons = 2;  // emphasised: 1 Cancel, 2 OK, 4 Now, 8 Type
    };
    // `thirdTitle`: the calories, heart-rate or distance title of the cardio header's values.
    static Bar barFor(Field field, const std::string& thirdTitle);
};
