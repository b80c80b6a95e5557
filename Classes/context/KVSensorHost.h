#pragma once

#include <optional>
#include <string>

namespace ui {
class ViewController;
}

// What the sensors need of the application beyond the screen context: the top screen and bar,
// the file badge, the device, and what subsystems built on the sensors do for them (the timers'
// notifications, the health store's heart rate, the exercise log the watch opens). Main thread
// only.
class KVSensorHost {
  public:
    virtual ~KVSensorHost() = default;

    // The top screen of the navigation stack, or none.
    virtual ui::ViewController* topScreen() const = 0;
    virtual bool topMenuShown() const = 0;
    // The file badge's text holds "♥".
    virtual bool badgeShowsHeart() const = 0;
    // The device has a GPS receiver.
    virtual bool devGPS() const = 0;
    // The theme is loaded (from the first user file's start on).
    virtual bool themeLoaded() const = 0;
    // The top bar, what the top screen presents and the popover go.
    virtual void clearAbove() = 0;
    // The log of that key opened from a schedule day as the stack's second screen, silent.
    virtual void openSilentLog(double logKey, int sdUid) = 0;
    // Asks the health store for the heart rate the watch measured, when it is the source.
    virtual void hkGetHrIfNeeded() = 0;
    // A local notification at `time` sounding as timer slot `soundInd` (with that beep or
    // sound file) and showing `body`.
    virtual void scheduleTimerNotifAt(double time, int soundInd, std::optional<int> beep,
                                      const std::optional<std::string>& soundFile,
                                      const std::optional<std::string>& body) = 0;
};
