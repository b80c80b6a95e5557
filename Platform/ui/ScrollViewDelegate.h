#pragma once

#include "Platform/foundation/LinkTarget.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate : public fnd::LinkTarget {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool decelerate) {}
    // A drag that ended between pages glides on to one; it ends at the main run loop's next
    // turn.
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
};

}  // namespace ui
