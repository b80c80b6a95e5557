#pragma once

#include <memory>

#include "Platform/ui/View.h"

namespace ui {

class ViewController;

// The top of a view tree: shows its root controller's view under any overlays (views added
// directly) and keeps the keyboard focus.
class Window : public View {
  public:
    Window();
    explicit Window(const gfx::Rect& frame);
    ~Window() override;

    Window* window() const override { return const_cast<Window*>(this); }

    ViewController* rootViewController() const { return root_.get(); }
    std::shared_ptr<ViewController> rootViewControllerPtr() const { return root_; }
    // Puts the controller's view at the bottom, window-sized; the old root's view goes.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // Shows the window and makes it the application's key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The view being edited, if any. Taking and giving up focus shows and hides the keyboard;
    // focus moving from one view to another keeps it up.
    View* firstResponder() const { return firstResponder_; }
    void setFirstResponder(View* view);
    // Gives the focus from the view being edited to `next`; false when that view keeps it.
    bool handOverFirstResponder(View& next);
    bool isKeyboardVisible() const { return keyboardVisible_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<ViewController> root_;
    View* firstResponder_ = nullptr;
    bool keyboardVisible_ = false;
    bool handingOver_ = false;
};

}  // namespace ui
