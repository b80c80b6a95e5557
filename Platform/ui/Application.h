#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/InterfaceOrientation.h"

namespace fnd {
class Timer;
}

namespace ui {

class ApplicationDelegate;
class Window;

// The running application: its state, its key window and the requests it makes of the system
// (status bar, idle timer, URLs to open), which are recorded. Main thread only.
class Application {
  public:
    enum class State { Active, Inactive, Background };
    enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };

    static constexpr const char* DidBecomeActiveNotification = "ApplicationDidBecomeActive";
    static constexpr const char* WillResignActiveNotification = "ApplicationWillResignActive";
    static constexpr const char* DidEnterBackgroundNotification = "ApplicationDidEnterBackground";
    static constexpr const char* WillEnterForegroundNotification = "ApplicationWillEnterForeground";
    static constexpr const char* WillTerminateNotification = "ApplicationWillTerminate";

    // What a notification may do to get the user's attention, with the platform's values.
    enum NotificationType : unsigned { NotifyBadge = 1, NotifySound = 2, NotifyAlert = 4 };

    // A notification to the user at a time, while the application may not run.
    struct LocalNotification {
        double fireDate = 0;  // seconds since the reference date
        std::string body;
        std::map<std::string, std::string> userInfo;
        // A sound file of the bundle; none: silent.
        std::optional<std::string> soundName;
    };
    // A notification that came due, and whether the application was active then.
    struct Delivery {
        LocalNotification notification;
        bool active = false;
    };

    static Application& shared();

    ApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(ApplicationDelegate* d) { delegate_ = d; }

    // Launch, then activation, as the platform does it; false when the delegate refused.
    bool launch(const std::optional<std::string>& url = std::nullopt);
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    // A URL arriving while running (a file to import, a redirect).
    bool handleURL(const std::string& url);
    State state() const { return state_; }

    Window* keyWindow() const { return keyWindow_; }
    void setKeyWindow(Window* w) { keyWindow_ = w; }

    // Turns the device; the key window follows when its root screen allows the orientation.
    void rotate(InterfaceOrientation orientation);
    InterfaceOrientation interfaceOrientation() const { return interfaceOrientation_; }

    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle s) { statusBarStyle_ = s; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool h) { statusBarHidden_ = h; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }
    int iconBadgeNumber() const { return badge_; }
    void setIconBadgeNumber(int n) { badge_ = n; }
    // Records the URL for another application; false for text that is no URL.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // Asks the store for its review prompt (the system decides whether it shows); recorded.
    void requestReview() { ++reviewRequests_; }
    int reviewRequests() const { return reviewRequests_; }

    // The older notification interface. Registering asks the user to allow those types; the
    // user allows them as the device profile says (notificationsAllowed), else none.
    void registerUserNotificationSettings(unsigned types);
    // Each registration's types, first first.
    const std::vector<unsigned>& registeredNotificationTypes() const { return registrations_; }
    // The types the user allows.
    unsigned currentUserNotificationTypes() const { return allowedTypes_; }
    // A notification comes due when the main run loop's clock reaches its fire date.
    void scheduleLocalNotification(LocalNotification notification);
    void cancelAllLocalNotifications();
    const std::vector<LocalNotification>& scheduledLocalNotifications() const {
        return localNotifications_;
    }
    // A scheduled notification comes due now: it leaves the schedule and reaches the delegate
    // while the application is active; otherwise the system delivers it to the user alone.
    void deliverLocalNotification(size_t index);
    const std::vector<Delivery>& deliveredLocalNotifications() const { return delivered_; }

    // Back to a freshly started state (tests share the one application).
    void reset();

  private:
    ApplicationDelegate* delegate_ = nullptr;
    State state_ = State::Inactive;
    Window* keyWindow_ = nullptr;
    InterfaceOrientation interfaceOrientation_ = InterfaceOrientation::Portrait;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool idleTimerDisabled_ = false;
    int badge_ = 0;
    std::vector<std::string> openedURLs_;
    int reviewRequests_ = 0;
    std::vector<LocalNotification> localNotifications_;
    // The due timer of each scheduled notification, in the same order.
    std::vector<std::shared_ptr<fnd::Timer>> dueTimers_;
    std::vector<Delivery> delivered_;
    std::vector<unsigned> registrations_;
    unsigned allowedTypes_ = 0;
};

}  // namespace ui
