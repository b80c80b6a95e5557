/*
 * Presents a screen in a popover with an upward arrow and holds the popover until it is dismissed,
 * by the user or in code.
 */
#include "Classes/ui/KVUpPopover.h"

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"

void KVUpPopover::show(const std::shared_ptr<ui::ViewController>& screen, const gfx::Rect& rect,
                       ui::View& inView) {
    popover_ = std::make_shared<ui::PopoverController>(screen);
    popover_->setPopoverContentSize(screen->view().bounds().size());
    popover_->setDidDismiss([this] { release(); });
    popover_->presentPopoverFromRect(rect, inView, ui::PopoverView::ArrowUp, true);
}

void KVUpPopover::dismiss() {
    if (popover_) popover_->dismissPopoverAnimated(true);
    release();
}

void KVUpPopover::release() {
    // Moving empties popover_ at once, while the posted task keeps the popover alive until the run
    // loop gets to it, so it isn't destroyed inside its own dismissal callback. A second call
    // posts only a null pointer.
    fnd::mainLoop().post([keep = std::move(popover_)] {});
}
