/*
 * Turns finger movement into a content offset held within the content and its insets, and tells
 * the delegate about each stage. Moves pass through dragContent(), which starts the drag once and
 * then shifts the content; a lift or a cancel passes through endDragging(), which may send a
 * paging view gliding to a page. The offset changes made here all end in setContentOffset(), which
 * does not limit its argument, so the callers clamp first.
 */
#include "Platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/ScrollViewDelegate.h"

namespace ui {

void ScrollView::setContentOffset(gfx::Point offset, bool) {
    // An unchanged offset causes no layout and no callbacks. Otherwise the new origin is in place
    // before the subclass hook runs, and the hook runs before the delegate.
    if (offset == contentOffset()) return;
    setBoundsOrigin(offset);
    setNeedsLayout();
    didScroll();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
}

gfx::Point ScrollView::maxContentOffset() const {
    // Content 1000 high with a bottom inset of 20 in a frame 480 high gives 540. Content shorter
    // than the frame gives the negative top inset, which keeps the bounds of the clamps below in
    // order.
    return {std::max(-inset_.left, contentSize_.width + inset_.right - frame().width),
            std::max(-inset_.top, contentSize_.height + inset_.bottom - frame().height)};
}

void ScrollView::scrollRectToVisible(const gfx::Rect& r, bool animated) {
    gfx::Point o = contentOffset();
    double h = frame().height, w = frame().width;
    if (r.y < o.y) o.y = r.y;
    // The far edge is tested last, so it wins when the rectangle is larger than the view: from
    // offset 100 and height 100, a rectangle from 50 to 200 first gives 50, then 100.
    if (r.maxY() > o.y + h) o.y = r.maxY() - h;
    if (r.x < o.x) o.x = r.x;
    if (r.maxX() > o.x + w) o.x = r.maxX() - w;
    gfx::Point max = maxContentOffset();
    o.x = std::clamp(o.x, -inset_.left, max.x);
    o.y = std::clamp(o.y, -inset_.top, max.y);
    setContentOffset(o, animated);
}

void ScrollView::userScroll(double dx, double dy) {
    if (!scrollEnabled_) return;
    beginDragging();
    dragBy(dx, dy);
    endDragging();
}

void ScrollView::touchesBegan(const std::vector<Touch>& touches) {
    if (!scrollEnabled_) View::touchesBegan(touches);
}

void ScrollView::touchesMoved(const std::vector<Touch>& touches) {
    if (!scrollEnabled_ || touches.empty()) {
        View::touchesMoved(touches);
        return;
    }
    dragContent(touches.front());
}

void ScrollView::touchesEnded(const std::vector<Touch>& touches) {
    // A drag already under way is still ended here if scrolling was disabled in the meantime;
    // otherwise it would stay marked as dragging.
    if (!scrollEnabled_ && !dragging_) {
        View::touchesEnded(touches);
        return;
    }
    endDragging();
}

void ScrollView::touchesCancelled(const std::vector<Touch>& touches) {
    if (!scrollEnabled_ && !dragging_) {
        View::touchesCancelled(touches);
        return;
    }
    endDragging();
}

void ScrollView::dragContent(const Touch& t) {
    if (!dragging_) {
        // Movement before the slop is passed is not made up later: only the latest step is
        // applied, so the content does not jump.
        if (t.distanceMoved() < kTouchSlop) return;
        beginDragging();
    }
    // The content follows the finger: a finger moving up shows what lies below.
    dragBy(t.previousWindowLocation.x - t.windowLocation.x,
           t.previousWindowLocation.y - t.windowLocation.y);
}

void ScrollView::beginDragging() {
    dragging_ = true;
    // A drag that catches the content while it glides holds it where it is.
    decelerating_ = false;
    dragStart_ = contentOffset();
    if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(double dx, double dy) {
    const gfx::Point max = maxContentOffset();
    const gfx::Point o = contentOffset();
    setContentOffset(
        {std::clamp(o.x + dx, -inset_.left, max.x), std::clamp(o.y + dy, -inset_.top, max.y)});
}

void ScrollView::endDragging() {
    if (!dragging_) return;
    // Cleared before the delegate is told, so that a delegate asking isDragging() gets false.
    dragging_ = false;
    const gfx::Point o = contentOffset();
    // Without paging the target is the present offset, so nothing glides.
    const gfx::Point page =
        paging_ ? pageAfterDrag(dragStart_, o.x - dragStart_.x, o.y - dragStart_.y) : o;
    const bool glides = page != o;
    if (delegate_) delegate_->scrollViewDidEndDragging(*this, glides);
    if (glides) decelerate(page);
}

gfx::Point ScrollView::pageAfterDrag(gfx::Point start, double dx, double dy) const {
    const gfx::Point max = maxContentOffset();
    auto axis = [](double from, double d, double page, double least, double most) {
        if (page <= 0) return std::clamp(from + d, least, most);
        double index = std::round(from / page);
        // With pages 320 wide and a start at 320, the index is 1. A drag of 64 or more leads to
        // 640, one of -64 or less to 0, and anything shorter returns to 320.
        if (std::abs(d) >= page / 5) index += d > 0 ? 1 : -1;
        return std::clamp(index * page, least, most);
    };
    return {axis(start.x, dx, frame().width, -inset_.left, max.x),
            axis(start.y, dy, frame().height, -inset_.top, max.y)};
}

void ScrollView::decelerate(gfx::Point to) {
    decelerating_ = true;
    if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
    // The move waits for the main loop's next turn. The token guards against the view being
    // destroyed by then, and a drag begun meanwhile clears the flag, so the content stays under
    // the finger.
    fnd::mainLoop().post([this, to, alive = lifetime_.token()] {
        if (alive.expired() || !decelerating_) return;
        decelerating_ = false;
        setContentOffset(to, true);
        if (delegate_) delegate_->scrollViewDidEndDecelerating(*this);
    });
}

void ScrollView::setDelegate(ScrollViewDelegate* d) {
    delegate_ = d;
}

}  // namespace ui
