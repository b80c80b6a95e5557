#pragma once

namespace ui {

class AnimatedTransitioning;
class NavigationController;
class ViewController;

enum class NavigationOperation { None = 0, Push = 1, Pop = 2 };

// Every operation is optional.
class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& nav, ViewController& controller,
                                        bool animated) {}
    virtual void didShowViewController(NavigationController& nav, ViewController& controller,
                                       bool animated) {}
    // The animator of an animated transition (not owned), or nullptr for the plain one.
    virtual AnimatedTransitioning* animationControllerForOperation(NavigationController& nav,
                                                                   NavigationOperation operation,
                                                                   ViewController& from,
                                                                   ViewController& to) {
        return nullptr;
    }
};

}  // namespace ui
