#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Platform/foundation/Time.h"
#include "Platform/ui/NotificationRequest.h"

namespace fnd {
class Timer;
}

namespace ui {

class UserNotificationCenterDelegate;

// The newer notification interface, which systems from version 10 have. Requests are pending
// by identifier until the main run loop's clock reaches their trigger; then, in front, the
// delegate's presentation decides (a presented sound plays as a system sound), and in the
// background the system delivers them to the user alone, which is recorded. The user's
// answers (authorisation, settings) come later on a thread of their own, as on the phone.
// Until the user allowed them, due requests are dropped. Everything else belongs to the main
// thread.
class UserNotificationCenter {
  public:
    // Authorisation options and presentation options, with the platform's values.
    enum Option : unsigned { Badge = 1, Sound = 2, Alert = 4 };
    enum Presentation : unsigned { PresentBadge = 1, PresentSound = 2, PresentAlert = 4 };
    enum class Setting { NotSupported = 0, Disabled = 1, Enabled = 2 };
    struct Settings {
        Setting soundSetting = Setting::NotSupported;
        Setting alertSetting = Setting::NotSupported;
        Setting badgeSetting = Setting::NotSupported;
    };
    struct Delivery {
        NotificationRequest request;
        fnd::AbsTime time = 0;
        bool inFront = false;
        unsigned presentation = 0;
    };

    // Whether the device's system has this interface.
    static bool available();
    static UserNotificationCenter& current();
    ~UserNotificationCenter() { waitForAnswers(); }

    UserNotificationCenterDelegate* delegate() const { return delegate_; }
    void setDelegate(UserNotificationCenterDelegate* d) { delegate_ = d; }

    // Asks the user; the completion runs on another thread with the answer: the device
    // profile's, unless a test set one.
    void requestAuthorization(unsigned options, std::function<void(bool granted)> completion);
    void getNotificationSettings(std::function<void(const Settings&)> completion);
    void setUserAnswer(std::optional<bool> granted) { userAnswer_ = granted; }
    // Waits until every answer so far has been given.
    void waitForAnswers();

    // A pending request of the same identifier is replaced.
    void add(NotificationRequest request);
    void removeAllPendingNotificationRequests();
    const std::vector<NotificationRequest>& pendingRequests() const { return pending_; }
    // When a request comes due: its trigger in the current calendar.
    static fnd::AbsTime fireDate(const NotificationRequest& request);
    const std::vector<Delivery>& delivered() const { return delivered_; }

    // Back to a fresh state (tests share the one centre).
    void reset();

  private:
    void deliver(size_t index);
    void answer(std::function<void()> work);
    bool answerOf() const;

    UserNotificationCenterDelegate* delegate_ = nullptr;
    std::vector<NotificationRequest> pending_;
    std::vector<std::shared_ptr<fnd::Timer>> dueTimers_;
    std::vector<Delivery> delivered_;
    std::optional<bool> userAnswer_;
    mutable std::mutex mutex_;
    Settings settings_;
    bool authorized_ = false;
    std::vector<std::thread> answering_;
};

}  // namespace ui
