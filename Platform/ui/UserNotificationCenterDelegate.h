#pragma once

namespace ui {

class UserNotificationCenter;
struct NotificationRequest;

// What the application says about a notification that comes due while it is in front.
class UserNotificationCenterDelegate {
  public:
    virtual ~UserNotificationCenterDelegate() = default;
    // The presentation (UserNotificationCenter::Presentation bits); 0 shows nothing.
    virtual unsigned willPresentNotification(UserNotificationCenter& center,
                                             const NotificationRequest& request) {
        return 0;
    }
};

}  // namespace ui
