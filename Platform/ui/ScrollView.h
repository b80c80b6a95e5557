#pragma once

#include "Platform/graphics/EdgeInsets.h"
#include "Platform/ui/View.h"

namespace ui {

class ScrollViewDelegate;

// A view whose content is larger than itself; the content offset is its bounds' origin.
class ScrollView : public View {
  public:
    using View::View;

    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size) { contentSize_ = size; }
    gfx::Point contentOffset() const { return bounds().origin(); }
    // Tells the delegate; animations end at once.
    void setContentOffset(gfx::Point offset, bool animated = false);
    const gfx::EdgeInsets& contentInset() const { return inset_; }
    void setContentInset(const gfx::EdgeInsets& inset) { inset_ = inset; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }

    // The largest offset that still shows content (never below the top-left).
    gfx::Point maxContentOffset() const;
    // Scrolls the least needed to show the rectangle (content coordinates).
    void scrollRectToVisible(const gfx::Rect& rect, bool animated = false);
    // The user drags the content by (dx, dy), kept within the content.
    void userScroll(double dx, double dy);

    // A finger that moves past the slop drags the content along with it (when scrolling is
    // enabled; otherwise the touches go on to the parent).
    bool isDragging() const { return dragging_; }
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

  protected:
    virtual void didScroll() {}
    // Moves the content by the finger's last step, starting the drag once it passes the slop.
    void dragContent(const Touch& touch);
    // Ends a drag, if there is one, and tells the delegate.
    void endDragging();

  private:
    gfx::Size contentSize_;
    gfx::EdgeInsets inset_;
    bool scrollEnabled_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    bool dragging_ = false;
};

}  // namespace ui
