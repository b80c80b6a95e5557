#pragma once

#include <functional>
#include <memory>

#include "Platform/ui/NavigationController.h"

// The application's stack: it turns as its top screen allows, and as the application object
// allows when it is empty. Its bar's back button goes the application's one way back, which lets
// the top screen run its leaving steps (or refuse).
class MyNavigationController : public ui::NavigationController {
  public:
    using Orientations = std::function<unsigned()>;
    using Back = std::function<void()>;

    MyNavigationController(std::shared_ptr<ui::ViewController> root, Orientations appOrientations,
                           Back back = nullptr)
        : ui::NavigationController(std::move(root)),
          appOrientations_(std::move(appOrientations)),
          back_(std::move(back)) {}

    void backAction() override {
        if (back_) {
            back_();
        } else {
            ui::NavigationController::backAction();
        }
    }

    unsigned supportedInterfaceOrientations() const override {
        if (auto* top = topViewController()) return top->supportedInterfaceOrientations();
        return appOrientations_ ? appOrientations_()
                                : ui::ViewController::supportedInterfaceOrientations();
    }
    bool shouldAutorotate() const override {
        auto* top = topViewController();
        return top == nullptr || top->shouldAutorotate();
    }

    // Runs when the window is about to take another size (the device turned), whatever screen
    // is on top: the program's own layers over the screens follow.
    void setTurning(std::function<void()> turning) { turning_ = std::move(turning); }
    void viewWillTransitionToSize(gfx::Size size) override {
        ui::NavigationController::viewWillTransitionToSize(size);
        if (turning_) turning_();
    }

  private:
    Orientations appOrientations_;
    Back back_;
    std::function<void()> turning_;
};
