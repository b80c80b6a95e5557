#pragma once

#include <vector>

#include "Classes/sensors/HrGraphPlot.h"
#include "Platform/graphics/Color.h"

namespace gfx {
class Canvas;
}

// What both heart-rate graphs paint alike: the zone band across the whole width and the
// curve's lines.
class HrGraphPaint {
  public:
    HrGraphPaint() = delete;

    // Between the bounds' heights when both are above 0, without antialiasing.
    static void band(gfx::Canvas& canvas, const HrGraphPlot& plot, int hrFrom, int hrTo,
                     double width, const gfx::Color& fill, const gfx::Color& edge);
    static void lines(gfx::Canvas& canvas, const std::vector<std::vector<gfx::Point>>& lines);
};
