/*
 * Shows content in the application's single popover. While it is visible it merely gets new
 * content; otherwise a new popover takes the place of the old one. When the popover reports that
 * it was dismissed, it is freed on a later turn of the main loop.
 */
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"

void MyApp::createPopoverIfNeededWithContent(std::shared_ptr<ui::ViewController> content) {
    if (popover_ && popover_->isPopoverVisible()) {
        popover_->setContentViewController(std::move(content));
        return;
    }
    // A popover that is hidden but not yet freed is closed without animation before a new one
    // replaces it.
    if (popover_) {
        popover_->dismissPopoverAnimated(false);
        popover_.reset();
    }
    popover_ = std::make_unique<ui::PopoverController>(std::move(content));
    popover_->setDidDismiss([this] { popoverDidDismiss(); });
}

void MyApp::presentInPopover(std::shared_ptr<ui::ViewController> content) {
    if (!navController_) return;
    createPopoverIfNeededWithContent(std::move(content));
    auto& view = navController_->view();
    // The anchor is a strip one point high across the view's top edge, so the popover hangs below
    // it with its arrow up.
    popover_->presentPopoverFromRect({0, 0, view.bounds().width, 1}, view, ui::PopoverView::ArrowUp,
                                     true);
    popover_->setPopoverContentSize({320, 640});
}

// The reference holds only until the popover is replaced or freed, so callers should not keep it.
ui::PopoverController& MyApp::popoverWith(std::shared_ptr<ui::ViewController> content) {
    createPopoverIfNeededWithContent(std::move(content));
    return *popover_;
}

void MyApp::dismissPopover(bool animated) {
    if (popover_) popover_->dismissPopoverAnimated(animated);
}

// A tap outside closed the popover: its content goes with it.
void MyApp::popoverDidDismiss() {
    // Freeing is put off because this runs inside the popover's own callback, and a reset here
    // would destroy the object still at work. By the time the task runs, the application may be
    // gone, which the token tells, or the popover may be visible again, and then it is kept.
    fnd::mainLoop().post([this, alive = lifetime_.token()] {
        if (alive.expired()) return;
        if (popover_ && !popover_->isPopoverVisible()) popover_.reset();
    });
}
