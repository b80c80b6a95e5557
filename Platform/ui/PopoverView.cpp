/*
 * Works out where a popover's content and arrow go, draws the bubble around them and reports
 * touches that end beside the content. place() stores the content's frame, the arrow's direction
 * and its tip; drawing and the touch test both read these, so the owner has to place the popover
 * before either has anything to work with. A new layout pass moves nothing by itself: it calls the
 * owner's handler, which is the moment to call place() again.
 */
#include "Platform/ui/PopoverView.h"

#include <algorithm>

#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Touch.h"

namespace ui {
namespace {

constexpr double kArrowHalfWidth = 13;
constexpr double kCorner = 8;

}  // namespace

PopoverView::PopoverView(const gfx::Rect& windowBounds) : View(windowBounds) {
    setBackgroundColor(gfx::Color::clear());
    setAutoresizesSubviews(false);
}

void PopoverView::layoutSubviews() {
    if (laidOut_) laidOut_();
}

// Sides are tried in the order below, above, right, left, and the first permitted one that holds
// the full size wins. When none does, the permitted side with the most room is taken, the size is
// cut to what the window can hold, and the frame is pushed back inside the margins, where it may
// cover part of the source.
gfx::Rect PopoverView::place(const gfx::Rect& src, gfx::Size size, unsigned permitted) {
    const gfx::Rect win = bounds();
    // Room is what remains after the arrow and the margin: a source ending at 240 in a window 480
    // high leaves 480 - 240 - 13 - 5 = 222 below it.
    const double roomBelow = win.maxY() - src.maxY() - kArrowLength - kMargin;
    const double roomAbove = src.minY() - win.minY() - kArrowLength - kMargin;
    const double roomRight = win.maxX() - src.maxX() - kArrowLength - kMargin;
    const double roomLeft = src.minX() - win.minX() - kArrowLength - kMargin;
    struct Side {
        unsigned arrow;
        double room;
        double need;
    };
    // The arrow points up when the popover lies below the source, and so on.
    const Side sides[] = {{ArrowUp, roomBelow, size.height},
                          {ArrowDown, roomAbove, size.height},
                          {ArrowLeft, roomRight, size.width},
                          {ArrowRight, roomLeft, size.width}};
    const Side* chosen = nullptr;
    for (const auto& side : sides) {
        if ((permitted & side.arrow) == 0) continue;
        if (side.room >= side.need) {
            chosen = &side;
            break;
        }
        // Remembers the roomiest side so far as a fallback; a later side that fits still replaces
        // it. On equal room the earlier side stays.
        if (chosen == nullptr || side.room > chosen->room) chosen = &side;
    }
    // With no permitted direction among the four, the popover goes below the source.
    arrow_ = chosen != nullptr ? chosen->arrow : static_cast<unsigned>(ArrowUp);

    const bool vertical = arrow_ == ArrowUp || arrow_ == ArrowDown;
    // The arrow takes its length only from the axis it points along: a 320 by 480 window allows
    // 310 by 457 with a vertical arrow, 297 by 470 with a sideways one.
    const double maxW = win.width - 2 * kMargin - (vertical ? 0 : kArrowLength);
    const double maxH = win.height - 2 * kMargin - (vertical ? kArrowLength : 0);
    const double w = std::max(0.0, std::min(size.width, maxW));
    const double h = std::max(0.0, std::min(size.height, maxH));
    // Centres a length on the source, then slides it to stay between lo and hi. With centre 300,
    // length 200 and limits 5 to 315, the start moves from 200 to 115. The inner max keeps the
    // clamp's bounds in order when the length exceeds the span; it then starts at lo.
    auto along = [](double centre, double length, double lo, double hi) {
        return std::clamp(centre - length / 2, lo, std::max(lo, hi - length));
    };
    switch (arrow_) {
        case ArrowDown:
            content_ = {along(src.midX(), w, kMargin, win.maxX() - kMargin),
                        std::max(kMargin, src.minY() - kArrowLength - h), w, h};
            tip_ = {src.midX(), content_.maxY() + kArrowLength};
            break;
        case ArrowLeft:
            content_ = {std::min(src.maxX() + kArrowLength, win.maxX() - kMargin - w),
                        along(src.midY(), h, kMargin, win.maxY() - kMargin), w, h};
            tip_ = {content_.minX() - kArrowLength, src.midY()};
            break;
        case ArrowRight:
            content_ = {std::max(kMargin, src.minX() - kArrowLength - w),
                        along(src.midY(), h, kMargin, win.maxY() - kMargin), w, h};
            tip_ = {content_.maxX() + kArrowLength, src.midY()};
            break;
        default:
            content_ = {along(src.midX(), w, kMargin, win.maxX() - kMargin),
                        std::min(src.maxY() + kArrowLength, win.maxY() - kMargin - h), w, h};
            tip_ = {src.midX(), content_.minY() - kArrowLength};
            break;
    }
    // The arrow's base stays on the frame's straight edge.
    if (vertical)
        tip_.x = std::clamp(tip_.x, content_.minX() + kCorner + kArrowHalfWidth,
                            content_.maxX() - kCorner - kArrowHalfWidth);
    else
        tip_.y = std::clamp(tip_.y, content_.minY() + kCorner + kArrowHalfWidth,
                            content_.maxY() - kCorner - kArrowHalfWidth);
    setNeedsDisplay();
    return content_;
}

void PopoverView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    const gfx::Color bubble = gfx::Color::grey(0.97);
    const gfx::Color edge = gfx::Color::grey(0, 0.35);
    // The bubble reaches one point beyond the content, so its border is not hidden under the
    // content's view.
    const gfx::Rect frame = content_.insetBy(-1, -1);
    canvas.setFillColor(bubble);
    canvas.setStrokeColor(edge);
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.addRoundedRect(frame, kCorner);
    canvas.fillAndStrokePath();

    // The arrow is a path of its own, left open at its base so that no extra line is drawn between
    // it and the bubble.
    canvas.beginPath();
    switch (arrow_) {
        case ArrowDown:
            canvas.moveTo({tip_.x - kArrowHalfWidth, frame.maxY()});
            canvas.lineTo(tip_);
            canvas.lineTo({tip_.x + kArrowHalfWidth, frame.maxY()});
            break;
        case ArrowLeft:
            canvas.moveTo({frame.minX(), tip_.y - kArrowHalfWidth});
            canvas.lineTo(tip_);
            canvas.lineTo({frame.minX(), tip_.y + kArrowHalfWidth});
            break;
        case ArrowRight:
            canvas.moveTo({frame.maxX(), tip_.y - kArrowHalfWidth});
            canvas.lineTo(tip_);
            canvas.lineTo({frame.maxX(), tip_.y + kArrowHalfWidth});
            break;
        default:
            canvas.moveTo({tip_.x - kArrowHalfWidth, frame.minY()});
            canvas.lineTo(tip_);
            canvas.lineTo({tip_.x + kArrowHalfWidth, frame.minY()});
            break;
    }
    canvas.fillAndStrokePath();
}

void PopoverView::touchesEnded(const std::vector<Touch>& touches) {
    // Only the first touch counts. It is converted to this view's coordinates because the
    // content's frame is kept in them.
    if (touches.empty() || content_.contains(touches.front().locationIn(*this))) return;
    if (touchedOutside_) touchedOutside_();
}

}  // namespace ui
