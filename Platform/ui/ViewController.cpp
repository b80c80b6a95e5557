/*
 * Gives a screen its view on first use and runs the presenting and dismissing of screens over one
 * another. Presentation links sit on the root of a parent chain, so a nested screen presents on
 * behalf of its whole tree, and a presented screen starts a tree of its own. Presenting and
 * dismissing change links and views at once with the "will" calls, then post the "did" calls and
 * the completion to the main run loop. The presenter owns what it presents, while the link back is
 * a plain pointer that dismissal clears.
 */
#include "Platform/ui/ViewController.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverBackdrop.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::ViewController(std::string layoutName) : layoutName_(std::move(layoutName)) {}

ViewController::~ViewController() {
    // The view may outlive this controller or belong to another by now, so the back link is
    // cleared only if it still points here.
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

View& ViewController::view() {
    return *viewPtr();
}

std::shared_ptr<View> ViewController::viewPtr() {
    if (!view_) {
        // view_ is still null during loadView, so code in there must hand over its view with
        // setView; asking for view() first would start loadView again.
        loadView();
        if (!view_) setView(std::make_shared<View>(Device::screenBounds()));
        // Runs once the view is set, so viewDidLoad can use view() without loading twice.
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // Unlinks the old view before linking the new one, so handing in the same view again still
    // ends with the link set.
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(this);
}

void ViewController::loadView() {
    if (layoutName_.empty()) {
        setView(std::make_shared<View>(Device::screenBounds()));
        return;
    }
    std::string error;
    auto layout = LayoutLoader::load(layoutName_, layoutOutlets(), &error);
    if (!layout) {
        // A failed layout leaves an empty screen-sized view, so callers of view() still get one;
        // the flag and the log entry record the failure.
        layoutFailed_ = true;
        fnd::logMessage("Screen layout \"" + layoutName_ + "\" not loaded: " + error);
        setView(std::make_shared<View>(Device::screenBounds()));
        return;
    }
    // A layout is drawn on the 320-point design. The screen loads at the device's width, so that
    // its views follow their resizing rules before viewDidLoad, and the frames a screen makes
    // while it loads come from the real width. Its height is set where it is shown (under a
    // bar, in a popover), and frames kept from the loaded height are kept from the design's.
    const gfx::Rect design = layout->root->frame();
    // Goes through setFrame so that the masks act: from 320 to a device width of 375, the root's
    // subviews share out 55 points.
    layout->root->setFrame({design.x, design.y, Device::screenBounds().width, design.height});
    setView(layout->root);
}

unsigned ViewController::supportedInterfaceOrientations() const {
    return Device::isTablet() ? MaskAll : MaskAllButUpsideDown;
}

void ViewController::transitionToSize(gfx::Size size) {
    // This screen hears first, then its children, then what it presents, all with the same size.
    viewWillTransitionToSize(size);
    // Held while they are told: a screen may pop or close others when the size changes.
    for (const auto& child : childViewControllers()) child->transitionToSize(size);
    if (auto presented = presented_) presented->transitionToSize(size);
}

void ViewController::placePresentedInWindow() {
    // Starts at the root because that is where a chain of presentations hangs. Full-screen ones
    // are skipped, as the mask set when they were presented makes them follow the window.
    for (ViewController* shown = root()->presented_.get(); shown; shown = shown->presented_.get()) {
        if (!shown->isPresentedInPopover() || !shown->isViewLoaded()) continue;
        const Window* window = shown->view().window();
        if (!window) continue;
        shown->view().setFrame(shown->presentedFrame(window->bounds()));
        if (shown->backdrop_) shown->backdrop_->setFrame(window->bounds());
    }
}

NavigationController* ViewController::navigationController() const {
    // Begins at the parent, so a navigation controller gets the one around it, not itself.
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    }
    return nullptr;
}

ViewController* ViewController::root() {
    ViewController* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

bool ViewController::isPresentedInPopover() const {
    // On a phone these styles count as full screen, so such a screen covers its presenter and gets
    // no backdrop.
    return Device::isTablet() && (presentationStyle_ == ModalPresentationStyle::Popover ||
                                  presentationStyle_ == ModalPresentationStyle::FormSheet);
}

bool ViewController::coversPresenter() const {
    // Decides whether the presenter gets disappear and appear calls; under OverFullScreen it
    // counts as still visible.
    return !isPresentedInPopover() && presentationStyle_ != ModalPresentationStyle::OverFullScreen;
}

gfx::Rect ViewController::presentedFrame(const gfx::Rect& win) const {
    if (!isPresentedInPopover()) return win;
    gfx::Size s = preferredSize_;
    // Cutting the size to the window also keeps the upper limits of the clamps below from falling
    // under 0, which std::clamp requires.
    s.width = std::min(s.width, win.width);
    s.height = std::min(s.height, win.height);
    if (presentationStyle_ == ModalPresentationStyle::FormSheet || !popover_.sourceView) {
        // Centred: 540 by 620 in a window of 1024 by 768 lands at (242, 74).
        return {(win.width - s.width) / 2, (win.height - s.height) / 2, s.width, s.height};
    }
    // Below the source rectangle, kept inside the window.
    gfx::Rect src = popover_.sourceView->convertRectTo(popover_.sourceRect, nullptr);
    // A source centred at x 50 with a width of 300 would start at -100 and is moved to 0.
    double x = std::clamp(src.midX() - s.width / 2, 0.0, win.width - s.width);
    // Leaves 10 points under the source; near the window's bottom the frame moves up and may cover
    // the source.
    double y = std::clamp(src.maxY() + 10, 0.0, win.height - s.height);
    return {x, y, s.width, s.height};
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller,
                                           bool animated, std::function<void()> completion) {
    if (!controller) return;
    ViewController* host = root();
    // One root presents one screen at a time. A further screen has to be presented by the one
    // already shown. Each refusal here returns before any link changes and does not run the
    // completion.
    if (host->presented_) {
        fnd::logMessage("A screen that already presents another cannot present a third");
        return;
    }
    if (controller->presenting_ || controller->parent_) {
        fnd::logMessage("A screen that is shown already cannot be presented");
        return;
    }
    // Checks for a loaded view first, so that a refused request does not load one.
    Window* window = host->isViewLoaded() ? host->view().window() : nullptr;
    if (!window) {
        fnd::logMessage("A screen in no window cannot present another");
        return;
    }
    // Links are set before view() is called below, so a viewDidLoad that runs there already finds
    // them.
    host->presented_ = controller;
    controller->presenting_ = host;
    // Remembered on the screen that asked, not on the host, so that dismissPresentedOnLeaving can
    // close its own request.
    requested_ = controller;
    // Fixed now so that the posted viewDidDisappear matches the viewWillDisappear below even if
    // the style changes in between.
    bool covers = controller->coversPresenter();
    View& v = controller->view();
    v.setFrame(controller->presentedFrame(window->bounds()));
    if (!controller->isPresentedInPopover()) v.setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (covers) host->viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    if (controller->isPresentedInPopover()) {
        auto backdrop = std::make_shared<PopoverBackdrop>(window->bounds());
        // The controller owns the backdrop and the backdrop keeps this closure, so a strong
        // pointer would form a cycle.
        std::weak_ptr<ViewController> shown = controller;
        backdrop->setTapped([shown] {
            if (auto c = shown.lock()) c->tappedOutsidePopover();
        });
        controller->backdrop_ = backdrop;
        // Added before the controller's view, so that it lies beneath it and above the rest.
        window->addSubview(backdrop);
    }
    window->addSubview(controller->viewPtr());
    // The posted work holds the host as a plain pointer; the token tells whether it still exists.
    // If it is gone, neither the calls nor the completion run.
    auto alive = host->lifetime_.token();
    fnd::mainLoop().post(
        [alive, host, controller, covers, animated, completion = std::move(completion)] {
            if (alive.expired()) return;
            controller->viewDidAppear(animated);
            if (covers) host->viewDidDisappear(animated);
            if (completion) completion();
        });
}

void ViewController::dismissPresentedOnLeaving() {
    auto shown = requested_.lock();
    requested_.reset();
    // A screen dismissed earlier has no presenter any more and is left alone.
    if (shown && shown->presenting_) shown->dismissViewController(false);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // A tree that presents something dismisses that; otherwise it is itself the presented one, and
    // its presenter does the dismissing.
    ViewController* presenter = root();
    if (!presenter->presented_) presenter = presenter->presenting_;
    if (!presenter || !presenter->presented_) {
        // Nothing to dismiss: the caller still hears that it is done.
        if (completion) fnd::mainLoop().post(std::move(completion));
        return;
    }
    // Keeps the leaving screen alive once the presenter's pointer is cleared, until the posted
    // viewDidDisappear has run.
    auto leaving = presenter->presented_;
    // Whatever the leaving screen presents goes with it.
    if (leaving->presented_) leaving->dismissViewController(false);
    bool covers = leaving->coversPresenter();
    leaving->viewWillDisappear(animated);
    if (covers) presenter->viewWillAppear(animated);
    leaving->view().removeFromSuperview();
    // Moving the pointer out leaves backdrop_ empty, so placePresentedInWindow has no old backdrop
    // to resize.
    if (auto backdrop = std::move(leaving->backdrop_)) backdrop->removeFromSuperview();
    // Both links are cleared before the posted calls run, so a completion can present the next
    // screen.
    presenter->presented_ = nullptr;
    leaving->presenting_ = nullptr;
    auto alive = presenter->lifetime_.token();
    fnd::mainLoop().post(
        [alive, presenter, leaving, covers, animated, completion = std::move(completion)] {
            // The closure owns the leaving screen, so this call and the completion run even if the
            // presenter is gone; only the presenter's own call depends on the token.
            leaving->viewDidDisappear(animated);
            if (!alive.expired() && covers) presenter->viewDidAppear(animated);
            if (completion) completion();
        });
}

}  // namespace ui
