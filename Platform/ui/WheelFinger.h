#pragma once

#include <optional>

#include "Platform/graphics/Point.h"

namespace ui {

class WheelLayout;

// One finger on a picker's wheels, in the picker's own coordinates. A finger lifted where it
// landed taps the row under it; one that moved past the slop drags its wheel by one row for
// each row height it travelled (down shows the rows above).
class WheelFinger {
  public:
    struct Turn {
        int column = -1;
        // Rows the wheel turns by, negative towards the rows above.
        int rows = 0;
        // A tap on that row rather than a drag.
        bool tapped = false;
    };

    // False (and the finger ignored) where no column lies.
    bool land(const WheelLayout& layout, gfx::Point p);
    // True when the drag's turn changed, so the wheel is drawn anew.
    bool move(gfx::Point p);
    // What the finger did; nullopt for none (a tap on the middle band, a drag back to its row).
    std::optional<Turn> lift(gfx::Point p);
    void cancel() { down_ = false; }
    bool isDown() const { return down_; }

    // The turn of the wheel being dragged, shown while the finger is down.
    std::optional<Turn> dragTurn() const;

  private:
    bool down_ = false;
    bool dragging_ = false;
    int column_ = -1;
    double rowHeight_ = 0;
    std::optional<int> landedRow_;
    gfx::Point start_;
    int rows_ = 0;
};

}  // namespace ui
