#pragma once

#include "Platform/graphics/Color.h"

namespace ui {

// The few drawing properties a view's backing layer adds: rounded corners and a border.
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    gfx::Color borderColor = gfx::Color::black();
    bool masksToBounds = false;
};

}  // namespace ui
