#pragma once

#include <memory>

#include "Platform/graphics/Rect.h"

namespace ui {
class PopoverController;
class View;
class ViewController;
}  // namespace ui

// A small screen shown in a popover that points up at a rectangle, on every device. The popover
// holds the screen and the screen holds this until the popover closes; then the popover is let
// go on the next run-loop turn, since it may still be running the call that closed it.
class KVUpPopover {
  public:
    void show(const std::shared_ptr<ui::ViewController>& screen, const gfx::Rect& rect,
              ui::View& inView);
    // Closes a shown popover and lets it go.
    void dismiss();
    // The popover while shown, else nullptr.
    ui::PopoverController* popover() const { return popover_.get(); }

  private:
    void release();

    std::shared_ptr<ui::PopoverController> popover_;
};
