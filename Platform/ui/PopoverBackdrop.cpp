/*
 * Covers the window with a clear view that resizes with it and reports a lifted finger to the
 * handler, if one is set.
 */
#include "Platform/ui/PopoverBackdrop.h"

#include "Platform/ui/Autoresizing.h"

namespace ui {

PopoverBackdrop::PopoverBackdrop(const gfx::Rect& windowBounds) : View(windowBounds) {
    setBackgroundColor(gfx::Color::clear());
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

void PopoverBackdrop::touchesEnded(const std::vector<Touch>& touches) {
    if (!touches.empty() && tapped_) tapped_();
}

}  // namespace ui
