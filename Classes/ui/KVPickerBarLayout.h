#pragma once

#include <cstdint>

#include "Platform/graphics/Rect.h"

// Where the bar of picker buttons (Cancel, OK, Now and the type control, over their backing)
// goes above the keyboard or the picker. Screens give the frames of their 320-point-wide design;
// a frame whose x is 0 or less takes no part in scaling.
class KVPickerBarLayout {
  public:
    static constexpr double kPickerHeight = 216;

    struct Request {
        std::int32_t inputType = 0;  // 1: typed on the keyboard; else the picker is below
        gfx::Rect frmCancel, frmOK, frmNow, frmType;
        // The width Cancel's title takes at its full size (0: the design's width does), and
        // whether Now and the type control show: Cancel widens towards the next control it
        // leaves room to, rather than shrinking its title.
        double cancelWants = 0;
        bool nowShown = false, typeShown = false;
    };
    struct Frames {
        gfx::Rect backing, cancel, ok, now, type;
        // The resting y of each view (whole points), kept in its tag while it slides.
        int backingY = 0, cancelY = 0, okY = 0, nowY = 0, typeY = 0;
    };

    // With `hide` the frames lie just below the window, ready to slide up.
    static Frames layout(const Request& request, gfx::Size window, std::int32_t kbdHeight,
                         bool hide);
};
