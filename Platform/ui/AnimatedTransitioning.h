#pragma once

namespace ui {

class TransitionContext;

// An animation of one navigation transition, supplied by a navigation controller's delegate.
class AnimatedTransitioning {
  public:
    virtual ~AnimatedTransitioning() = default;
    virtual double transitionDuration(TransitionContext& context) = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
};

}  // namespace ui
