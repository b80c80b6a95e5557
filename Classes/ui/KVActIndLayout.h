#pragma once

#include <cstdint>

#include "Platform/graphics/Rect.h"

// Geometry of the shared activity indicator. Option bits: 1 shows the wait text in a larger box;
// 2 freezes the window's contents as a backdrop; 4 draws the box into a window-sized backdrop.
class KVActIndLayout {
  public:
    enum : std::uint64_t { WithText = 1, FrozenBackdrop = 2, WindowBackdrop = 4 };

    struct Frames {
        gfx::Rect box;          // where the box is drawn in the window
        gfx::Rect boxView;      // the box's picture view: the box, or the whole window
        bool backdrop = false;  // the picture is drawn for this showing only
        gfx::Rect spinner;
        gfx::Rect waitText;
        bool showsText = false;
    };

    static Frames layout(std::uint64_t options, const gfx::Rect& window, gfx::Size spinner);
};
