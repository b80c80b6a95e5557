#pragma once

#include <functional>
#include <memory>

#include "Platform/graphics/Rect.h"

namespace ui {

class View;
class ViewController;

// What an animator of a navigation transition works with. The animator puts the arriving view
// into the container and calls completeTransition when it is done.
class TransitionContext {
  public:
    TransitionContext(View& container, ViewController* from, ViewController* to,
                      gfx::Rect finalFrame, bool animated, std::function<void(bool)> done)
        : container_(&container),
          from_(from),
          to_(to),
          finalFrame_(finalFrame),
          animated_(animated),
          done_(std::move(done)) {}

    View& containerView() const { return *container_; }
    ViewController* fromViewController() const { return from_; }
    ViewController* toViewController() const { return to_; }
    // The arriving screen's frame when the transition has ended; empty for the leaving one.
    gfx::Rect finalFrame(const ViewController* controller) const {
        return controller == to_ ? finalFrame_ : gfx::Rect{};
    }
    bool isAnimated() const { return animated_; }
    // Expires with the context: work that completes it later checks this first, since the
    // navigation controller that owns the context may be gone by then.
    std::weak_ptr<void> lifetimeToken() const { return alive_; }
    bool transitionWasCancelled() const { return false; }
    // Only the first call counts.
    void completeTransition(bool didComplete) {
        if (!done_) return;
        auto done = std::move(done_);
        done_ = nullptr;
        done(didComplete);
    }

  private:
    View* container_;
    ViewController* from_;
    ViewController* to_;
    gfx::Rect finalFrame_;
    bool animated_;
    std::function<void(bool)> done_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ui
