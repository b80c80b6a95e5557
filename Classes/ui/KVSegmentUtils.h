#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/Font.h"
#include "Platform/graphics/Rect.h"

namespace ui {
class SegmentedControl;
class View;
}  // namespace ui

// Segment geometry and fitted segment titles for the segmented controls of the screens.
class KVSegmentUtils {
  public:
    KVSegmentUtils() = delete;

    // The segment's rectangle in the control, from its fixed widths and the automatic width
    // shared by the segments without one.
    static gfx::Rect segmentFrameForIndex(int index, const ui::SegmentedControl& control);
    // The font of the first label in a depth-first walk under the view; nullopt for none.
    static std::optional<gfx::Font> fontOfLabelInSubview(const ui::View& view);
    // Sets the title cut with "..." to fit the segment less 6 points; the empty title when no
    // room is left. Nothing without a control.
    static void segments(ui::SegmentedControl* control, const std::string& title, int index);
    // Hides the underline view drawn under a segmented control by making it zero wide.
    static void segmentUnderline(ui::SegmentedControl* control, ui::View* underline);
};
