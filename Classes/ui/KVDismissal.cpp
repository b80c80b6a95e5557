/*
 * Closes a presented screen in a fixed order: its timer subscriptions go first, then the screen
 * itself, and the status bar style is set last. The two entry points differ in which end they are
 * given, the shown screen or its presenter. Both fall back to closing the popover when no
 * presentation is found.
 */
#include "Classes/ui/KVDismissal.h"

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ViewController.h"

namespace {

void leaveTimers(ui::ViewController& screen, const KVDismissal::Context& context) {
    auto* responder = dynamic_cast<WsTimerResponderProtocol*>(&screen);
    // Only a screen that listens to timers passes the cast; for others there is nothing to leave.
    if (responder == nullptr) return;
    for (const auto& timer : context.timers) {
        if (timer) timer->removeResponder(responder);
    }
}

// A screen in the popover has no presenter: the popover closes and the caller goes on at once.
void closePopover(const KVDismissal::Context& context, const std::function<void()>& completion) {
    if (context.dismissPopover) context.dismissPopover(true);
    if (completion) completion();
}

void darkStatusBar() {
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::BlackOpaque);
}

}  // namespace

void KVDismissal::dismissPresentedViewController(ui::ViewController& screen, bool animated,
                                                 std::function<void()> completion,
                                                 const Context& context) {
    leaveTimers(screen, context);
    if (auto* presenter = screen.presentingViewController())
        presenter->dismissViewController(animated, std::move(completion));
    else
        closePopover(context, completion);
    // In the popover case the completion has already run by now, so a bar style it set is replaced
    // here.
    darkStatusBar();
}

void KVDismissal::dismissViewControllerPresentedBy(ui::ViewController& presenter, bool animated,
                                                   std::function<void()> completion,
                                                   const Context& context) {
    if (auto* shown = presenter.presentedViewController()) {
        // The shown screen is the possible listener here, not its presenter.
        leaveTimers(*shown, context);
        presenter.dismissViewController(animated, std::move(completion));
    } else {
        closePopover(context, completion);
    }
    darkStatusBar();
}
