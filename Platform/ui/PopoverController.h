#pragma once

#include <functional>
#include <memory>

#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Rect.h"

namespace ui {

class PopoverView;
class View;
class ViewController;

// A screen shown in a bubble over the window, pointing at a rectangle of another view (tablets).
// The content has no presenter: it goes when the popover is dismissed by code or when the person
// taps outside it; only the tap tells the owner.
class PopoverController {
  public:
    explicit PopoverController(std::shared_ptr<ViewController> content);
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    ViewController* contentViewController() const { return content_.get(); }
    // A shown popover keeps its place and shows the new content in it.
    void setContentViewController(std::shared_ptr<ViewController> content);
    gfx::Size popoverContentSize() const { return size_; }
    void setPopoverContentSize(gfx::Size size);

    // `arrows`: the permitted directions, PopoverView::Arrow bits. Refused (logged) when the
    // view is in no window.
    void presentPopoverFromRect(const gfx::Rect& rect, View& inView, unsigned arrows,
                                bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return view_ != nullptr; }
    // The layer while shown, else nullptr.
    PopoverView* popoverView() const { return view_.get(); }

    // Runs after a tap outside has closed the popover.
    void setDidDismiss(std::function<void()> handler) { didDismiss_ = std::move(handler); }

  private:
    void showContent(bool animated);
    void hideContent(bool animated);
    void place();

    std::shared_ptr<ViewController> content_;
    std::shared_ptr<PopoverView> view_;
    gfx::Size size_{320, 480};
    gfx::Rect sourceInWindow_;
    // What the popover points at, in its view's coordinates: placed again there when the window
    // turns. The view is only compared with those in the window, never reached otherwise.
    const View* sourceView_ = nullptr;
    gfx::Rect sourceRect_;
    unsigned arrows_ = 15;
    std::function<void()> didDismiss_;
    fnd::Lifetime lifetime_;
};

}  // namespace ui
