#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/Outlet.h"

namespace ui {

class NavigationController;
class View;

enum class ModalPresentationStyle { FullScreen, FormSheet, Popover, OverFullScreen };

// Where a popover points, in the source view's coordinates.
struct PopoverPresentation {
    View* sourceView = nullptr;
    gfx::Rect sourceRect;
};

// Owns one screen's view and hears of its life: loaded, will/did appear, will/did disappear,
// layout. Transitions change the hierarchy at once; their "did" calls and completions run at
// the main run loop's next turn.
class ViewController {
  public:
    ViewController();
    // A screen built from the layout file of that name (see layoutOutlets).
    explicit ViewController(std::string layoutName);
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, made on first use by loadView and followed by viewDidLoad.
    View& view();
    std::shared_ptr<View> viewPtr();
    bool isViewLoaded() const { return view_ != nullptr; }
    // A plain screen-sized view, or the layout file's root view with the outlets bound.
    virtual void loadView();
    void setView(std::shared_ptr<View> view);
    const std::string& layoutName() const { return layoutName_; }
    // The fields a layout file fills; asked once, when the view loads.
    virtual std::vector<Outlet> layoutOutlets() { return {}; }
    // True when the layout file was missing or lacked a required outlet (already logged).
    bool layoutFailed() const { return layoutFailed_; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // The window takes that size (the device turned). Called on every screen of the window:
    // through containers and on presented screens, by transitionToSize.
    virtual void viewWillTransitionToSize(gfx::Size size) {}
    virtual unsigned supportedInterfaceOrientations() const;
    virtual bool shouldAutorotate() const { return true; }
    virtual void didReceiveMemoryWarning() {}

    const std::string& title() const { return navigationItem_.title; }
    void setTitle(const std::string& title) { navigationItem_.title = title; }
    NavigationItem& navigationItem() { return navigationItem_; }

    // Containment: the controller that holds this one (a navigation controller), if any.
    ViewController* parentViewController() const { return parent_; }
    void setParentViewController(ViewController* parent) { parent_ = parent; }
    // The screens this one holds (a navigation controller's stack).
    virtual std::vector<std::shared_ptr<ViewController>> childViewControllers() const { return {}; }
    // Tells this screen, its children and what it presents that the window takes that size.
    void transitionToSize(gfx::Size size);
    // After the window took a new size (the device turned): the screens this tree presents in
    // popovers are placed again at their sources, kept inside the window, and their backdrops
    // cover the window.
    void placePresentedInWindow();
    NavigationController* navigationController() const;

    // Presents over the whole tree this controller belongs to. Refused (logged, completion not
    // run) when that tree already presents a controller or is in no window. What this controller
    // asked for goes with it when it leaves (dismissPresentedOnLeaving).
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses, at once, the screen this controller asked to present, when it is still shown:
    // its navigation controller calls it as the controller leaves (popped or swapped), so
    // that nothing it showed is left over the next screen, taking touches for a screen now gone.
    void dismissPresentedOnLeaving();
    // Dismisses what this controller presents, or else the controller itself.
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    ViewController* presentingViewController() const { return presenting_; }
    ViewController* presentedViewController() const { return presented_.get(); }
    std::shared_ptr<ViewController> presentedViewControllerPtr() const { return presented_; }

    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
    PopoverPresentation& popoverPresentation() { return popover_; }
    gfx::Size preferredContentSize() const { return preferredSize_; }
    void setPreferredContentSize(gfx::Size s) { preferredSize_ = s; }
    // True when shown as a popover or form sheet (tablets): the presenter stays visible.
    bool isPresentedInPopover() const;
    // A finger lifted beside this screen while it is presented in a popover; the screens under
    // it never hear of the tap. By default nothing happens: the screen closes by its own
    // buttons.
    virtual void tappedOutsidePopover() {}

  protected:
    // The token of work that must not outlive this controller.
    std::weak_ptr<void> lifetimeToken() const { return lifetime_.token(); }

  private:
    ViewController* root();
    bool coversPresenter() const;
    gfx::Rect presentedFrame(const gfx::Rect& windowBounds) const;

    std::string layoutName_;
    bool layoutFailed_ = false;
    std::shared_ptr<View> view_;
    NavigationItem navigationItem_;
    ViewController* parent_ = nullptr;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    // What this controller asked to present (the tree's root may be the one presenting it).
    std::weak_ptr<ViewController> requested_;
    // While presented in a popover: the layer beside it that takes the touches there.
    std::shared_ptr<View> backdrop_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    PopoverPresentation popover_;
    gfx::Size preferredSize_{320, 480};
    fnd::Lifetime lifetime_;
};

}  // namespace ui
