#pragma once

#include <memory>
#include <vector>

#include "Platform/ui/NavigationControllerDelegate.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class NavigationBar;
class TransitionContext;

// A stack of screens with a bar on top. The stack changes at once; the covered screen's view
// leaves the hierarchy, and the did-appear/did-disappear calls and the delegate's
// didShowViewController come at the next run-loop turn (or when the delegate's animator
// completes). Appearance calls are made only while the navigation controller is in a window.
class NavigationController : public ViewController {
  public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const;
    std::vector<std::shared_ptr<ViewController>> childViewControllers() const override {
        return stack_;
    }
    // The top screen, or what it presents.
    ViewController* visibleViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The popped screen; nullptr when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // The screens popped; none when the controller is not in the stack or is already on top.
    std::vector<std::shared_ptr<ViewController>> popToViewController(ViewController* controller,
                                                                     bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated);

    // What the bar's back button does: pops the top screen. A stack whose screens have steps to
    // run when they are left routes it through the same path as its other ways back.
    virtual void backAction() { popViewController(true); }

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    NavigationBar& navigationBar();
    // Shows the top screen's navigation item again (after the screen changed it).
    void refreshNavigationBar();

    NavigationControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationControllerDelegate* d) { delegate_ = d; }

    // The frame of the top screen's view inside this controller's view.
    gfx::Rect contentFrame();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void layoutContent();

  private:
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                    NavigationOperation operation, bool animated,
                    std::vector<std::shared_ptr<ViewController>> removed);
    bool isShown();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    NavigationControllerDelegate* delegate_ = nullptr;
    std::vector<std::shared_ptr<TransitionContext>> transitions_;
};

}  // namespace ui
