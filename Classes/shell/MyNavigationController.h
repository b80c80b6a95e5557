#pragma once

#include <functional>
#include <memory>

#include "Platform/ui/NavigationController.h"

// The application's stack: it turns as its top screen allows, and as the application object
// allows when it is empty.
class MyNavigationController : public ui::NavigationController {
  public:
    using Orientations = std::function<unsigned()>;

    MyNavigationController(std::shared_ptr<ui::ViewController> root, Orientations appOrientations)
        : ui::NavigationController(std::move(root)), appOrientations_(std::move(appOrientations)) {}

    unsigned supportedInterfaceOrientations() const override {
        if (auto* top = topViewController()) return top->supportedInterfaceOrientations();
        return appOrientations_ ? appOrientations_()
                                : ui::ViewController::supportedInterfaceOrientations();
    }
    bool shouldAutorotate() const override {
        auto* top = topViewController();
        return top == nullptr || top->shouldAutorotate();
    }

  private:
    Orientations appOrientations_;
};
