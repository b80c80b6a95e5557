/*
 * Answers a navigation stack's request for an animation with one of two slides, which differ only
 * in their direction. Both are members and the stack gets a bare pointer to one, so this object
 * must outlive the transitions it serves.
 */
#pragma once

#include "Classes/shell/MySlideAnimatedTransitioning.h"
#include "Platform/ui/NavigationControllerDelegate.h"

// Gives every push and pop of the application's stacks the slide; one object serves them all.
class MyNavigationTransitioningDelegate : public ui::NavigationControllerDelegate {
  public:
    ui::AnimatedTransitioning* animationControllerForOperation(ui::NavigationController& nav,
                                                               ui::NavigationOperation operation,
                                                               ui::ViewController& from,
                                                               ui::ViewController& to) override {
        // Any operation other than a push gets the pop's slide.
        return operation == ui::NavigationOperation::Push ? &pushTransitioning_
                                                          : &popTransitioning_;
    }

    const MySlideAnimatedTransitioning& pushTransitioning() const { return pushTransitioning_; }
    const MySlideAnimatedTransitioning& popTransitioning() const { return popTransitioning_; }

  private:
    // The flag is the slide's reverse: false brings the new screen in from the right, true from
    // the left.
    MySlideAnimatedTransitioning pushTransitioning_{false};
    MySlideAnimatedTransitioning popTransitioning_{true};
};
