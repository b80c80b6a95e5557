#pragma once

#include <string>
#include <vector>

#include "Platform/graphics/Color.h"

namespace ui::testing {

// How far a text stands out from what lies under it: its colour laid over each pixel under it,
// against that pixel, by the contrast ratio of the two luminances (1 to 21). The middle of the
// pixels' ratios counts, so that the edge of a neighbour under a few of them does not.
struct InkContrast {
    double ratio = 21;
    gfx::Color ink, ground;

    static double between(const gfx::Color& a, const gfx::Color& b);
    // The ink (its alpha laid over each pixel) on the pixels under it; 21:1 on no pixels.
    static InkContrast over(const gfx::Color& ink, const std::vector<gfx::Color>& under);
    // The ink laid over one pixel.
    static gfx::Color laidOver(const gfx::Color& ink, const gfx::Color& pixel);

    // "stands out by 2.8:1 (4.5:1 wanted), #ffffff on #b3b3b3".
    std::string describe(double floor) const;
};

}  // namespace ui::testing
