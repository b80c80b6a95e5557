#pragma once

#include <functional>

#include "Platform/ui/View.h"

namespace ui {

// The window-wide layer of a shown popover: it draws the popover's frame and its arrow towards
// the source, holds the content's view inside the frame, and takes every touch outside it.
class PopoverView : public View {
  public:
    enum Arrow : unsigned { ArrowUp = 1, ArrowDown = 2, ArrowLeft = 4, ArrowRight = 8 };

    explicit PopoverView(const gfx::Rect& windowBounds);

    // Places the frame for content of that size beside the source rectangle (window
    // coordinates), on the first allowed side with room, and returns the content's frame.
    gfx::Rect place(const gfx::Rect& source, gfx::Size contentSize, unsigned permittedArrows);
    const gfx::Rect& contentFrame() const { return content_; }
    // The side the arrow points to (one of Arrow), and its tip.
    unsigned arrowDirection() const { return arrow_; }
    gfx::Point arrowTip() const { return tip_; }

    // Told when a finger lifts outside the content.
    void setTouchedOutside(std::function<void()> handler) { touchedOutside_ = std::move(handler); }
    // Told when the layer is laid out again (the window turned): the owner places the content
    // anew. The content keeps its frame meanwhile instead of stretching with the window.
    void setLaidOut(std::function<void()> handler) { laidOut_ = std::move(handler); }

    void layoutSubviews() override;

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

    static constexpr double kArrowLength = 13;
    static constexpr double kMargin = 5;

  private:
    gfx::Rect content_;
    unsigned arrow_ = ArrowUp;
    gfx::Point tip_;
    std::function<void()> touchedOutside_;
    std::function<void()> laidOut_;
};

}  // namespace ui
