#include "Platform/ui/ScrollView.h"

#include <algorithm>

#include "Platform/ui/ScrollViewDelegate.h"

namespace ui {

void ScrollView::setContentOffset(gfx::Point offset, bool) {
    if (offset == contentOffset()) return;
    setBoundsOrigin(offset);
    setNeedsLayout();
    didScroll();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
}

gfx::Point ScrollView::maxContentOffset() const {
    return {std::max(-inset_.left, contentSize_.width + inset_.right - frame().width),
            std::max(-inset_.top, contentSize_.height + inset_.bottom - frame().height)};
}

void ScrollView::scrollRectToVisible(const gfx::Rect& r, bool animated) {
    gfx::Point o = contentOffset();
    double h = frame().height, w = frame().width;
    if (r.y < o.y) o.y = r.y;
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
    if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
    gfx::Point max = maxContentOffset();
    gfx::Point o = contentOffset();
    setContentOffset(
        {std::clamp(o.x + dx, -inset_.left, max.x), std::clamp(o.y + dy, -inset_.top, max.y)});
    if (delegate_) delegate_->scrollViewDidEndDragging(*this, false);
}

}  // namespace ui

namespace ui {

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
        if (t.distanceMoved() < kTouchSlop) return;
        dragging_ = true;
        if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
    }
    // The content follows the finger: a finger moving up shows what lies below.
    const gfx::Point max = maxContentOffset();
    const gfx::Point o = contentOffset();
    const double dx = t.previousWindowLocation.x - t.windowLocation.x;
    const double dy = t.previousWindowLocation.y - t.windowLocation.y;
    setContentOffset(
        {std::clamp(o.x + dx, -inset_.left, max.x), std::clamp(o.y + dy, -inset_.top, max.y)});
}

void ScrollView::endDragging() {
    if (!dragging_) return;
    dragging_ = false;
    if (delegate_) delegate_->scrollViewDidEndDragging(*this, false);
}

}  // namespace ui
