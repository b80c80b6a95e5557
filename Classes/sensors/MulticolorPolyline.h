#pragma once

#include "Platform/graphics/Color.h"
#include "Platform/ui/MapView.h"

// One segment of the workout map's track, between location `ind` and the next, in the colour of
// its speed. The map's renderer widens or fades it by whether it lies in the selected part.
struct MulticolorPolyline : ui::MapOverlay {
    MulticolorPolyline(const ui::MapCoordinate& from, const ui::MapCoordinate& to, int ind,
                       const gfx::Color& color)
        : ind(ind), color(color) {
        points = {from, to};
    }

    int ind = 0;
    gfx::Color color;
};
