#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/sensors/KVHRSessionHost.h"

namespace ui {
class ViewController;
}

// The heart-rate session's effects on the application, through the screen context: timer
// slot 4 as the open-ended heart-rate clock, slot 3 read as the workout clock, the screens that
// show heart rate told of changes, the "♥" of the file badge, the remembered monitor and the
// background zone notification. The few things the context does not reach come as hooks.
class KVHRAppHost final : public KVHRSessionHost {
  public:
    struct Hooks {
        // The top screen of the navigation stack, or null.
        std::function<ui::ViewController*()> topScreen;
        // The top bar is shown.
        std::function<bool()> topMenuShown;
        // The file badge's text holds "♥".
        std::function<bool()> badgeShowsHeart;
        // A local notification at the time, sounding as slot `soundInd` with the beep.
        std::function<void(double time, int soundInd, std::optional<int> beep,
                           const std::optional<std::string>& soundFile,
                           const std::optional<std::string>& body)>
            scheduleTimerNotifAt;
    };

    KVHRAppHost(const KVScreenContext& context, Hooks hooks);

    bool hrClockRunning() const override;
    void startHrClock() override;
    void stopHrClock(double snapTime) override;
    bool training() const override;
    KVHRZoneAlert::Zone hrZone() const override;
    void hrStateNotifyScreens() override;
    void hrValueNotifyScreens() override;
    void showHeartOnBadge(bool heart) override;
    bool applicationActive() const override;
    void scheduleZoneNotification(const KVHRZoneAlert::Notification& n) override;
    bool hrMonitorOn() const override;
    std::string hrDevices() const override;
    void rememberHrDevice(const std::string& identifier) override;

  private:
    // Each screen that shows heart rate and is in view: the shown top bar, the top screen and
    // the screen it presents.
    template <class Call>
    void eachSensorScreen(Call call);

    KVScreenContext ctx_;
    Hooks hooks_;
};
