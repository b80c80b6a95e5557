#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/foundation/Lifetime.h"

struct KVTimersPrefs;
class KVTimerInfo;
namespace ui {
class UserNotificationCenterDelegate;
}

// The local notifications of the timers: a user timer's lap ends and warning beeps, queued on
// the newer notification interface when the device has it, else on the older one, and the
// user's permission to notify. Main thread only; the user's answers come on another thread and
// only post work to the main run loop.
class KVTimerNotifier {
  public:
    // `prefs`: the timer slots, the warnings setting and the permission count; `savePrefs`
    // writes them; `complain` shows that sounds are not allowed; `delegate` hears the newer
    // interface's notifications that come due in front.
    KVTimerNotifier(KVTimersPrefs& prefs, std::function<void()> savePrefs,
                    std::function<void()> complain, ui::UserNotificationCenterDelegate* delegate);
    KVTimerNotifier(const KVTimerNotifier&) = delete;
    KVTimerNotifier& operator=(const KVTimerNotifier&) = delete;

    // Asks for alerts, sounds and badges; when refused and `complain`, may complain.
    void requestNotifPermissionsAndAlert(bool complain);
    // Complains at every third call at most.
    void complainCannotNotifIfNeeded();
    // The slot started or changed: the pending notifications become those of every running
    // count-down of the three user timers, so each keeps its own.
    void queueSingleTimerInd(std::int32_t slot);
    // Adds the notifications of the timer's remaining laps, cancelling none.
    void queueTimer(KVTimerInfo& timer, std::int32_t soundInd, std::int32_t beep = 0);
    void scheduleTimerNotifAt(double time, std::int32_t soundInd, std::optional<std::int32_t> beep,
                              const std::optional<std::string>& soundFile,
                              const std::optional<std::string>& body);
    // Every pending notification of the application, on both interfaces.
    void cancelAllNotifications();
    // The user refused the newer interface's notifications, which then never come: a lap end
    // in front is for the application itself to sound.
    bool notificationsRefused() const { return refused_->load(); }

  private:
    // Runs `work` on the main run loop while this object lives.
    std::function<void()> onMainThread(std::function<void()> work) const;

    KVTimersPrefs& prefs_;
    std::function<void()> savePrefs_;
    std::function<void()> complain_;
    ui::UserNotificationCenterDelegate* delegate_;
    // The whole seconds of the pending lap ends: a warning there would replace one.
    std::set<long long> lapEndSeconds_;
    std::shared_ptr<std::atomic<bool>> refused_ = std::make_shared<std::atomic<bool>>(false);
    fnd::Lifetime lifetime_;
};
