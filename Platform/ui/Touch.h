#pragma once

#include "Platform/graphics/Point.h"

namespace ui {

class View;

// One finger, located in window coordinates.
struct Touch {
    gfx::Point windowLocation;
    int tapCount = 1;

    gfx::Point locationIn(const View& view) const;
};

}  // namespace ui
