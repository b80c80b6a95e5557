/*
 * Keeps a stack of screens and makes the bar, the view hierarchy and the appearance calls follow
 * it. Operations that change the top edit stack_ first, then hand the leaving and arriving screens
 * to transition(), which reads the new top from stack_. It makes the "will" calls, swaps the views
 * directly or through the delegate's animator, and leaves the "did" calls to a finishing step.
 * While the view is not loaded, the stack, bar and parent links still change, and loadView() later
 * builds the hierarchy from them. Deferred steps check a lifetime token, since the controller may
 * be gone when they run.
 */
#include "Platform/ui/NavigationController.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AnimatedTransitioning.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/TransitionContext.h"
#include "Platform/ui/View.h"

namespace ui {
namespace {

// The controller's own view: lays out the bar and the top screen when its size changes.
class NavigationView final : public View {
  public:
    NavigationView(NavigationController& nav, const gfx::Rect& frame) : View(frame), nav_(nav) {}
    void layoutSubviews() override { nav_.layoutContent(); }

  private:
    // Not owned; the controller holds this view, so a shared pointer back would form a cycle.
    NavigationController& nav_;
};

}  // namespace

NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) {}

// Runs the default constructor first so that the bar exists. A null root leaves the stack empty.
NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : NavigationController() {
    if (root) {
        root->setParentViewController(this);
        stack_.push_back(std::move(root));
    }
}

// Screens are shared and may outlive the stack, so their raw parent pointer is cleared here. One
// that has another parent by now keeps it.
NavigationController::~NavigationController() {
    for (auto& c : stack_) {
        if (c->parentViewController() == this) c->setParentViewController(nullptr);
    }
}

ViewController* NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

ViewController* NavigationController::visibleViewController() const {
    if (presentedViewController()) return presentedViewController();
    return topViewController();
}

NavigationBar& NavigationController::navigationBar() {
    return *bar_;
}

// A hidden bar gives the screen the whole view, the status bar's strip included. Otherwise, with a
// status bar 20 high and a view 480 high, the content starts at 20 + 44 = 64 and is 416 high. A
// view shorter than that gets height 0, not a negative one.
gfx::Rect NavigationController::contentFrame() {
    gfx::Rect b = view().bounds();
    if (barHidden_) return b;
    double top = Device::profile().statusBarHeight() + NavigationBar::Height;
    return {0, top, b.width, std::max(0.0, b.height - top)};
}

// The view is set first because contentFrame() measures it. Of the stack, just the top screen is
// loaded here; a covered one is loaded by transition() when it comes to the top.
void NavigationController::loadView() {
    setView(std::make_shared<NavigationView>(*this, Device::screenBounds()));
    View& v = view();
    bar_->setFrame(
        {0, Device::profile().statusBarHeight(), v.frame().width, NavigationBar::Height});
    bar_->setHidden(barHidden_);
    v.addSubview(bar_);
    if (auto* top = topViewController()) {
        top->view().setFrame(contentFrame());
        top->view().setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Index 0 puts the screen beneath the bar added above.
        v.insertSubview(top->viewPtr(), 0);
    }
    refreshNavigationBar();
}

void NavigationController::layoutContent() {
    bar_->setFrame(
        {0, Device::profile().statusBarHeight(), view().frame().width, NavigationBar::Height});
    // The loaded check keeps a layout pass from loading the screen's view, and the superview check
    // leaves alone a view that is not placed in this controller yet.
    if (auto* top = topViewController();
        top && top->isViewLoaded() && top->view().superview() == &view()) {
        top->view().setFrame(contentFrame());
    }
}

// The back title is that of the screen just under the top: for A, B, C it is B's. A lone root
// passes none and so gets no back button. With an empty stack the bar keeps what it last showed.
void NavigationController::refreshNavigationBar() {
    auto* top = topViewController();
    if (!top) return;
    std::optional<std::string> back;
    if (stack_.size() > 1) back = stack_[stack_.size() - 2]->title();
    bar_->show(top->navigationItem(), back, [this] { backAction(); });
}

// The change is immediate, as the animation flag is ignored. Laying out here as well gives the top
// screen its new frame before the call returns. Before the view is loaded the flag is just stored,
// and loadView() applies it.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (isViewLoaded()) {
        view().setNeedsLayout();
        layoutContent();
    }
}

// The loaded check comes first so that asking does not itself load the view.
bool NavigationController::isShown() {
    return isViewLoaded() && view().window() && !view().isHidden();
}

// This and the three methods below pass the controller's own appearance on to the top screen;
// covered screens are not told, since their views are not showing.
void NavigationController::viewWillAppear(bool animated) {
    if (auto* top = topViewController()) top->viewWillAppear(animated);
}

void NavigationController::viewDidAppear(bool animated) {
    if (auto* top = topViewController()) top->viewDidAppear(animated);
}

void NavigationController::viewWillDisappear(bool animated) {
    if (auto* top = topViewController()) top->viewWillDisappear(animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    if (auto* top = topViewController()) top->viewDidDisappear(animated);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
    if (!controller || controller->parentViewController() ||
        controller->presentingViewController()) {
        fnd::logMessage("A screen can be pushed only when it is shown nowhere else");
        return;
    }
    std::shared_ptr<ViewController> from = stack_.empty() ? nullptr : stack_.back();
    // The parent and the stack are set before the transition because the bar refresh inside it
    // already reads the new top and its back title.
    controller->setParentViewController(this);
    stack_.push_back(controller);
    transition(from, controller, NavigationOperation::Push, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    transition(popped, stack_.back(), NavigationOperation::Pop, animated, {popped});
    return popped;
}

// From A, B, C, D, popping to B returns C, D in stack order, with D as the screen that leaves and
// B as the one that arrives. C was covered, so it gets no appearance calls.
std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    ViewController* controller, bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(),
                           [controller](const auto& c) { return c.get() == controller; });
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    transition(from, stack_.back(), NavigationOperation::Pop, animated, popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(
    bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

// Null entries are dropped, and screens missing from the new list are collected as removed,
// wherever they stood in the stack.
void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    std::erase(controllers, nullptr);
    auto oldStack = stack_;
    auto from = stack_.empty() ? nullptr : stack_.back();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& c : oldStack) {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            removed.push_back(c);
        }
    }
    for (auto& c : controllers) c->setParentViewController(this);
    stack_ = std::move(controllers);
    auto to = stack_.empty() ? nullptr : stack_.back();
    // The top stays, so only covered screens changed, or both stacks are empty. No views move and
    // no appearance calls are made; the removed screens are released at once and the back title is
    // renewed.
    if (to == from) {
        for (auto& c : removed) {
            c->dismissPresentedOnLeaving();
            c->setParentViewController(nullptr);
        }
        refreshNavigationBar();
        return;
    }
    // The direction depends on whether the new top was already in the stack. From A, B, C, setting
    // A, B is a pop to B, while setting A, D is a push of D, even though B and C are removed.
    bool wasBelow = std::find(oldStack.begin(), oldStack.end(), to) != oldStack.end();
    transition(from, to, wasBelow ? NavigationOperation::Pop : NavigationOperation::Push, animated,
               removed);
}

void NavigationController::transition(std::shared_ptr<ViewController> from,
                                      std::shared_ptr<ViewController> to,
                                      NavigationOperation operation, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> removed) {
    for (auto& c : removed) c->dismissPresentedOnLeaving();
    refreshNavigationBar();
    // With no view there is nothing to swap or wait for: the removed screens lose their parent at
    // once, and neither the delegate nor the screens are called.
    if (!isViewLoaded()) {
        for (auto& c : removed) c->setParentViewController(nullptr);
        return;
    }
    // Read once and reused in the finishing step, so that each "will" call gets its "did" call
    // even if the controller leaves its window in between.
    bool shown = isShown();
    // The arriving screen's view is loaded before it hears that it will appear.
    if (to) to->view();
    if (delegate_ && to) delegate_->willShowViewController(*this, *to, animated);
    if (shown && from) from->viewWillDisappear(animated);
    if (shown && to) {
        to->viewWillAppear(animated);
        // A screen may set its bar's items as it is about to appear.
        refreshNavigationBar();
    }

    auto alive = lifetimeToken();
    // Holds the screens by shared pointer, so a popped screen lives until its last calls are made
    // even if the caller drops it.
    auto finish = [this, alive, from, to, animated, shown, removed] {
        if (alive.expired()) return;
        // A covered or popped screen's view leaves the hierarchy.
        if (from && from.get() != topViewController() && from->isViewLoaded() &&
            from->view().superview() == &view()) {
            from->view().removeFromSuperview();
        }
        // Until this runs a popped screen still has its parent, so pushViewController() refuses
        // it. The comparison spares a screen that has been given another parent meanwhile.
        for (auto& c : removed) {
            if (c->parentViewController() == this) c->setParentViewController(nullptr);
        }
        if (shown && from) from->viewDidDisappear(animated);
        if (shown && to) to->viewDidAppear(animated);
        if (delegate_ && to) delegate_->didShowViewController(*this, *to, animated);
    };

    // The stack was emptied: the old view goes at once and the remaining calls wait for the next
    // turn.
    if (!to) {
        if (from && from->isViewLoaded()) from->view().removeFromSuperview();
        fnd::mainLoop().post(finish);
        return;
    }
    View& toView = to->view();
    toView.setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    AnimatedTransitioning* animator = nullptr;
    // The delegate takes both screens by reference, so the first screen of an empty stack always
    // uses the plain path.
    if (animated && from && delegate_) {
        animator = delegate_->animationControllerForOperation(*this, operation, *from, *to);
    }
    if (!animator) {
        toView.setFrame(contentFrame());
        if (toView.superview() != &view()) view().insertSubview(to->viewPtr(), 0);
        // Raising the screen and then the bar leaves the bar frontmost, whatever the order was
        // before.
        view().bringSubviewToFront(&toView);
        view().bringSubviewToFront(bar_.get());
        if (from && from->isViewLoaded() && from->view().superview() == &view()) {
            from->view().removeFromSuperview();
        }
        fnd::mainLoop().post(finish);
        return;
    }
    // Built twice because the completion callback needs the context's address. The assignment
    // below fills the same object, so the address stays valid. The callback holds it raw, as a
    // shared pointer would make the context own itself.
    auto context = std::make_shared<TransitionContext>(view(), from.get(), to.get(), contentFrame(),
                                                       animated, nullptr);
    TransitionContext* raw = context.get();
    *context = TransitionContext(
        view(), from.get(), to.get(), contentFrame(), animated, [this, alive, finish, raw](bool) {
            if (alive.expired()) return;
            view().bringSubviewToFront(bar_.get());
            finish();
            // The context lives until its animator has completed it.
            fnd::mainLoop().post([this, alive, raw] {
                if (alive.expired()) return;
                std::erase_if(transitions_, [raw](const auto& c) { return c.get() == raw; });
            });
        });
    // Stored before the animation starts, so the context has an owner while it runs. Its removal
    // is posted rather than done in the callback, which belongs to the context being removed.
    transitions_.push_back(context);
    animator->animateTransition(*context);
}

}  // namespace ui
