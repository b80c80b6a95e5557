#pragma once

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/WeakLink.h"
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
    // Whether a touch waits a moment to see if it starts a scroll before reaching the content.
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
    ScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ScrollViewDelegate* d);

    // The largest offset that still shows content (never below the top-left).
    gfx::Point maxContentOffset() const;
    // Scrolls the least needed to show the rectangle (content coordinates).
    void scrollRectToVisible(const gfx::Rect& rect, bool animated = false);
    // Paging: a drag ends on a whole page (the view's size), the next one when it went a fifth
    // of a page or more, else where it started.
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool on) { paging_ = on; }
    bool isDecelerating() const { return decelerating_; }

    // The user drags the content by (dx, dy) at once, kept within the content, and lets go.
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
    // Ends a drag, if there is one, and tells the delegate; a paging view then glides to a page.
    void endDragging();

  private:
    void beginDragging();
    // Moves the content by (dx, dy), kept within the content.
    void dragBy(double dx, double dy);
    // The page offset a paging drag from `start` by (dx, dy) ends on.
    gfx::Point pageAfterDrag(gfx::Point start, double dx, double dy) const;
    void decelerate(gfx::Point to);

    gfx::Size contentSize_;
    gfx::EdgeInsets inset_;
    bool scrollEnabled_ = true;
    bool delaysContentTouches_ = true;
    fnd::WeakLink<ScrollViewDelegate> delegate_;
    bool dragging_ = false;
    gfx::Point dragStart_;
    bool paging_ = false;
    bool decelerating_ = false;
    fnd::Lifetime lifetime_;
};

}  // namespace ui
