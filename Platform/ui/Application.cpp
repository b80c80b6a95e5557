#include "Platform/ui/Application.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::scheduleLocalNotification(LocalNotification notification) {
    localNotifications_.push_back(std::move(notification));
}

unsigned Application::deliverLocalNotification(size_t index) {
    if (index >= localNotifications_.size()) return 0;
    const LocalNotification due = localNotifications_[index];
    localNotifications_.erase(localNotifications_.begin() + static_cast<long>(index));
    if (!delegate_) return 0;
    const unsigned presentation = delegate_->willPresentNotification(*this);
    delegate_->didReceiveLocalNotification(*this, due.userInfo);
    return presentation;
}

bool Application::launch(const std::optional<std::string>& url) {
    bool ok = !delegate_ || delegate_->didFinishLaunching(*this, url);
    becomeActive();
    return ok;
}

void Application::becomeActive() {
    if (state_ == State::Active) return;
    state_ = State::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
    fnd::NotificationCenter::defaultCenter().post(DidBecomeActiveNotification, this);
}

void Application::resignActive() {
    if (state_ != State::Active) return;
    state_ = State::Inactive;
    if (delegate_) delegate_->willResignActive(*this);
    fnd::NotificationCenter::defaultCenter().post(WillResignActiveNotification, this);
}

void Application::enterBackground() {
    resignActive();
    state_ = State::Background;
    if (delegate_) delegate_->didEnterBackground(*this);
    fnd::NotificationCenter::defaultCenter().post(DidEnterBackgroundNotification, this);
}

void Application::enterForeground() {
    if (state_ != State::Background) return;
    state_ = State::Inactive;
    if (delegate_) delegate_->willEnterForeground(*this);
    fnd::NotificationCenter::defaultCenter().post(WillEnterForegroundNotification, this);
}

void Application::terminate() {
    if (delegate_) delegate_->willTerminate(*this);
    fnd::NotificationCenter::defaultCenter().post(WillTerminateNotification, this);
}

bool Application::handleURL(const std::string& url) {
    // As on the phone: the application leaves the front while the URL is handed over, and
    // becomes active again with it.
    const bool wasActive = state_ == State::Active;
    if (wasActive) resignActive();
    const bool accepted = delegate_ && delegate_->openURL(*this, url);
    if (wasActive) becomeActive();
    return accepted;
}

void Application::rotate(InterfaceOrientation orientation) {
    Device::setOrientation(orientation);
    ViewController* root = keyWindow_ ? keyWindow_->rootViewController() : nullptr;
    if (!root || !root->shouldAutorotate() ||
        !(root->supportedInterfaceOrientations() & maskOf(orientation))) {
        return;
    }
    interfaceOrientation_ = orientation;
    gfx::Rect bounds = Device::screenBounds();
    if (bounds.size() == keyWindow_->frame().size()) return;
    root->transitionToSize(bounds.size());
    keyWindow_->setFrame(bounds);
    keyWindow_->layoutIfNeeded();
}

bool Application::openURL(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    openedURLs_.push_back(url);
    return true;
}

void Application::reset() {
    *this = Application();
}

}  // namespace ui
