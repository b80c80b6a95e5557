#pragma once

#include "Platform/graphics/Color.h"

namespace gfx {

struct GradientStop {
    double location = 0;  // 0 at the start point, 1 at the end point
    Color color;
};

}  // namespace gfx
