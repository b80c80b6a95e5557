#pragma once

#include <string>

#include "Classes/sensors/KVHRZoneAlert.h"

// What the heart-rate session asks of the rest of the application: the timer driver's slots 3
// and 4, the screens that show heart rate, the file badge, the preferences and the timer
// notifications. Every operation is called on the main thread.
class KVHRSessionHost {
  public:
    virtual ~KVHRSessionHost() = default;

    // Timer slot 4, the heart-rate clock: running (`tmStart` not 0); started open-ended
    // (`seconds` 99999999, started now, beeps 4 and 5 prepared); snapped to the time and stopped
    // without cancelling notifications.
    virtual bool hrClockRunning() const = 0;
    virtual void startHrClock() = 0;
    virtual void stopHrClock(double snapTime) = 0;
    // Someone trains: timer slot 3 (the workout clock) runs, or slot 0 times a move.
    virtual bool training() const = 0;
    // Slot 4's zone setting, for the background alert.
    virtual KVHRZoneAlert::Zone hrZone() const = 0;

    // hrStateChanged and hrValueChanged of the top bar when shown, of the top screen when it is
    // the exercise log or the training-day editor, and of the timer or log screen it presents.
    virtual void hrStateNotifyScreens() = 0;
    virtual void hrValueNotifyScreens() = 0;
    // The file badge shows "♥" exactly while `heart`; redrawn only when that changes.
    virtual void showHeartOnBadge(bool heart) = 0;

    virtual bool applicationActive() const = 0;
    // A local notification 0.5 s from now with sound index 4, the beep, its sound file and,
    // when asked, the text of "hrOutOfRange".
    virtual void scheduleZoneNotification(const KVHRZoneAlert::Notification& n) = 0;

    // The heart-rate monitor option and the last connected monitor, from the preferences.
    virtual bool hrMonitorOn() const = 0;
    virtual std::string hrDevices() const = 0;
    // Remembers the connected monitor and saves the preferences.
    virtual void rememberHrDevice(const std::string& identifier) = 0;
};
