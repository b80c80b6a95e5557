#pragma once

#include <functional>

#include "Platform/ui/View.h"

namespace ui {

// The clear, window-wide layer under a screen presented in a popover: a finger beside the
// popover lands here instead of on the screens under it, and only tells the owner.
class PopoverBackdrop : public View {
  public:
    explicit PopoverBackdrop(const gfx::Rect& windowBounds);

    // Told when a finger lifts on the backdrop.
    void setTapped(std::function<void()> handler) { tapped_ = std::move(handler); }

    void touchesEnded(const std::vector<Touch>& touches) override;

  private:
    std::function<void()> tapped_;
};

}  // namespace ui
