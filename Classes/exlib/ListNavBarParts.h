#pragma once

#include <initializer_list>
#include <memory>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"

namespace ui {
class Button;
class SegmentedControl;
}  // namespace ui

// Pieces the navigation bars of the exercise and routine lists share.
class ListNavBarParts {
  public:
    // The width of the lists' source segments: wider on phones of 375 points and more.
    static double segmentWidth();
    // Source segments of those pictures (tag 1), the one at `index` selected.
    static std::shared_ptr<ui::SegmentedControl> sourceSegments(
        const gfx::Rect& frame, std::initializer_list<const char*> pictures, int index,
        const gfx::Color& tint);
    // A white title that shrinks to fit down to 14 points.
    static void shrinkingWhiteTitle(ui::Button& button);
};
