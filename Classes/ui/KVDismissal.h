#pragma once

#include <functional>
#include <memory>
#include <span>

class WsTimerInfo;
namespace ui {
class ViewController;
}

// Closes a presented screen the one way every screen does: it stops listening to the timers,
// its presenter dismisses it (or, on a tablet, the popover that holds it closes), and the status
// bar takes light text on a dark bar.
class KVDismissal {
  public:
    KVDismissal() = delete;

    struct Context {
        // The timer records whose responders a closing screen leaves.
        std::span<const std::shared_ptr<WsTimerInfo>> timers;
        // Closes the application's popover; empty when there is none.
        std::function<void(bool animated)> dismissPopover;
    };

    static void dismissPresentedViewController(ui::ViewController& screen, bool animated,
                                               std::function<void()> completion,
                                               const Context& context);
    static void dismissViewControllerPresentedBy(ui::ViewController& presenter, bool animated,
                                                 std::function<void()> completion,
                                                 const Context& context);
};
