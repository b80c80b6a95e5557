/*
 * Numbers the ways a view can scale, redraw or place its content.
 */
#pragma once

namespace ui {

enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
};

}  // namespace ui
