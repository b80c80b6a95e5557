/*
 * Places the arriving view one container width to the side, then moves it in while the leaving
 * view moves out the opposite way. The context supplies the screens and the final frame, and is
 * told of the end when the animation completes.
 */
#include "Classes/shell/MySlideAnimatedTransitioning.h"

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TransitionContext.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"

void MySlideAnimatedTransitioning::animateTransition(ui::TransitionContext& context) {
    auto* from = context.fromViewController();
    auto* to = context.toViewController();
    // With no arriving screen there is nothing to slide, but the transition must still be
    // completed.
    if (to == nullptr) {
        context.completeTransition(true);
        return;
    }
    to->view().setFrame(context.finalFrame(to));
    auto& container = context.containerView();
    ui::View* fromView = from != nullptr ? &from->view() : nullptr;
    auto toView = to->viewPtr();
    const double width = container.frame().width;
    gfx::Rect fromFrame = fromView != nullptr ? fromView->frame() : gfx::Rect{};
    gfx::Rect toFrame = toView->frame();
    // In a container 320 wide a push starts at x 320 and sends the old view to -320; a pop swaps
    // the signs.
    toFrame.x = reverse_ ? -width : width;
    // Under a hidden bar the arriving screen takes the status bar's room.
    if (auto* nav = to->navigationController(); nav != nullptr && nav->isNavigationBarHidden())
        toFrame.y -= 20;
    toView->setFrame(toFrame);
    container.addSubview(toView);
    const bool reverse = reverse_;
    // The first block uses this method's locals by reference and so must run before it returns;
    // the completion runs later and holds copies, except for the context.
    ui::View::animate(
        transitionDuration(context),
        [&] {
            toFrame.x = container.frame().minX();
            fromFrame.x = reverse ? width : -width;
            toView->setFrame(toFrame);
            if (fromView != nullptr) fromView->setFrame(fromFrame);
        },
        [&context, alive = context.lifetimeToken(), fromView, reverse](bool) {
            // An expired token means that the context is gone, so neither it nor the old view is
            // touched.
            if (alive.expired()) return;
            if (reverse && fromView != nullptr) fromView->removeFromSuperview();
            context.completeTransition(!context.transitionWasCancelled());
        });
}
