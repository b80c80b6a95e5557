/*
 * Hosts one root controller's view, tells that controller when it appears and disappears, and
 * turns changes of first responder into keyboard notifications. Appearance calls depend on the
 * window being visible: a root set while it is hidden hears them from makeKeyAndVisible.
 */
#include "Platform/ui/Window.h"

#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/ViewController.h"

namespace ui {

Window::Window() : Window(Device::screenBounds()) {}

Window::Window(const gfx::Rect& frame) : View(frame) {
    setHidden(true);
}

Window::~Window() {
    // The application must not keep a pointer to a window that is gone.
    if (Application::shared().keyWindow() == this) Application::shared().setKeyWindow(nullptr);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    auto old = root_;
    bool visible = !isHidden();
    if (old && old->isViewLoaded()) {
        if (visible) old->viewWillDisappear(false);
        old->view().removeFromSuperview();
        if (visible) old->viewDidDisappear(false);
    }
    root_ = std::move(controller);
    if (!root_) return;
    // Loads the view if need be, so viewDidLoad comes before viewWillAppear.
    View& v = root_->view();
    v.setFrame(bounds());
    v.setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (visible) root_->viewWillAppear(false);
    // Index 0 puts the root's view beneath the window's other subviews.
    insertSubview(root_->viewPtr(), 0);
    if (visible) root_->viewDidAppear(false);
}

void Window::makeKeyAndVisible() {
    bool wasHidden = isHidden();
    setHidden(false);
    Application::shared().setKeyWindow(this);
    if (wasHidden && root_) {
        root_->viewWillAppear(false);
        root_->viewDidAppear(false);
    }
}

bool Window::isKeyWindow() const {
    return Application::shared().keyWindow() == this;
}

bool Window::handOverFirstResponder(View& next) {
    View* other = firstResponder_;
    if (other && other != &next) {
        // While this is set, setFirstResponder just records the view, so passing focus between two
        // fields does not hide and show the keyboard again.
        handingOver_ = true;
        const bool gaveUp = other->resignFirstResponder();
        handingOver_ = false;
        if (!gaveUp) return false;
    }
    setFirstResponder(&next);
    return true;
}

void Window::setFirstResponder(View* view) {
    firstResponder_ = view;
    if (handingOver_) return;
    bool show = view != nullptr;
    if (show == keyboardVisible_) return;
    // Recorded before posting, so an observer that changes the responder meets the new state.
    keyboardVisible_ = show;
    auto& center = fnd::NotificationCenter::defaultCenter();
    fnd::NotificationCenter::UserInfo info{
        {KeyboardHeightKey, std::to_string(static_cast<int>(show ? Device::keyboardHeight() : 0))}};
    center.post(show ? KeyboardWillShowNotification : KeyboardWillHideNotification, this, info);
    center.post(show ? KeyboardDidShowNotification : KeyboardDidHideNotification, this, info);
}

void Window::layoutSubviews() {
    // A root view that now sits in another parent is not resized.
    if (root_ && root_->isViewLoaded() && root_->view().superview() == this) {
        root_->view().setFrame(bounds());
    }
}

}  // namespace ui
