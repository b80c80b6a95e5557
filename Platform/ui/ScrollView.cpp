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
