/*
 * Models the application's life as one shared object: state changes, local notifications, URLs and
 * rotation. A state change stores the new state first, then tells the delegate, then posts to the
 * notification centre, so listeners see the new state. Leaving runs Active, Inactive, Background;
 * coming back takes enterForeground() to Inactive and then becomeActive(). Scheduled notifications
 * and their timers sit in two lists paired by index.
 */
#include "Platform/ui/Application.h"

#include <algorithm>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/UserNotificationCenter.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::registerUserNotificationSettings(unsigned types) {
    registrations_.push_back(types);
    // The request is recorded even when the device profile forbids notifications; the allowed
    // types are then 0.
    allowedTypes_ = Device::profile().notificationsAllowed ? types : 0;
}

void Application::scheduleLocalNotification(LocalNotification notification) {
    auto& loop = fnd::mainLoop();
    // A fire date already past gives a delay of 0 rather than a negative one.
    const double delay = std::max(0.0, notification.fireDate - loop.now());
    localNotifications_.push_back(std::move(notification));
    // The timer finds its notification by identity: earlier ones may have left the list.
    dueTimers_.push_back(loop.scheduleTimer(delay, false, [this](fnd::Timer& timer) {
        const auto it = std::find_if(dueTimers_.begin(), dueTimers_.end(),
                                     [&timer](const auto& t) { return t.get() == &timer; });
        if (it != dueTimers_.end())
            deliverLocalNotification(static_cast<size_t>(it - dueTimers_.begin()));
    }));
}

void Application::cancelAllLocalNotifications() {
    // Both lists are emptied together to keep their indexes paired.
    for (const auto& timer : dueTimers_) timer->invalidate();
    dueTimers_.clear();
    localNotifications_.clear();
}

void Application::deliverLocalNotification(size_t index) {
    if (index >= localNotifications_.size()) return;
    // Copied because the entry is erased before the delegate is called, which lets the delegate
    // schedule or cancel notifications meanwhile.
    const LocalNotification due = localNotifications_[index];
    localNotifications_.erase(localNotifications_.begin() + static_cast<long>(index));
    if (index < dueTimers_.size()) {
        // Stops the timer when delivery comes before its due time, so the notification can't
        // arrive twice.
        dueTimers_[index]->invalidate();
        dueTimers_.erase(dueTimers_.begin() + static_cast<long>(index));
    }
    const bool active = state_ == State::Active;
    // Each delivery is recorded with whether the application was active; the delegate hears of it
    // only when it was.
    delivered_.push_back({due, active});
    if (active && delegate_) delegate_->didReceiveLocalNotification(*this, due.userInfo);
}

bool Application::launch(const std::optional<std::string>& url) {
    // Without a delegate the launch counts as accepted. The application becomes active even when
    // the delegate returns false.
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
    // Goes through Inactive first, so an active application's delegate gets willResignActive
    // before didEnterBackground.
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
    // An application that wasn't active gets the URL in its present state and stays in it.
    if (wasActive) resignActive();
    const bool accepted = delegate_ && delegate_->openURL(*this, url);
    if (wasActive) becomeActive();
    return accepted;
}

void Application::rotate(InterfaceOrientation orientation) {
    // The device turns whatever the root controller says; the interface follows only if the root
    // autorotates and supports that orientation.
    Device::setOrientation(orientation);
    ViewController* root = keyWindow_ ? keyWindow_->rootViewController() : nullptr;
    if (!root || !root->shouldAutorotate() ||
        !(root->supportedInterfaceOrientations() & maskOf(orientation))) {
        return;
    }
    interfaceOrientation_ = orientation;
    gfx::Rect bounds = Device::screenBounds();
    // With the size unchanged, the new orientation is kept but no resizing or layout is needed.
    if (bounds.size() == keyWindow_->frame().size()) return;
    // The root learns the new size before the window takes it; presented content is placed last,
    // against the laid-out window.
    root->transitionToSize(bounds.size());
    keyWindow_->setFrame(bounds);
    keyWindow_->layoutIfNeeded();
    root->placePresentedInWindow();
}

bool Application::openURL(const std::string& url) {
    auto colon = url.find(':');
    // Needs at least one character before the colon: "tel:1" is recorded, ":1" and "tel" are
    // refused. Nothing is opened here beyond adding to the list.
    if (colon == std::string::npos || colon == 0) return false;
    openedURLs_.push_back(url);
    return true;
}

void Application::reset() {
    // Timers are cancelled before the state is replaced, as their callbacks point at this same
    // object and would otherwise outlive the reset.
    cancelAllLocalNotifications();
    UserNotificationCenter::current().reset();
    *this = Application();
}

}  // namespace ui
