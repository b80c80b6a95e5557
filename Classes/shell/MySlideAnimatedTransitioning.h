#pragma once

#include "Platform/ui/AnimatedTransitioning.h"

// The horizontal slide of every push (from the right) and pop (from the left).
class MySlideAnimatedTransitioning : public ui::AnimatedTransitioning {
  public:
    explicit MySlideAnimatedTransitioning(bool reverse) : reverse_(reverse) {}

    double transitionDuration(ui::TransitionContext& context) override { return 0.33; }
    void animateTransition(ui::TransitionContext& context) override;

    bool reverse() const { return reverse_; }
    void setReverse(bool reverse) { reverse_ = reverse; }

  private:
    bool reverse_;
};
