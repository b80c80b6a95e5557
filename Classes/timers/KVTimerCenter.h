#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/KVTimerServices.h"
#include "Platform/ui/UserNotificationCenterDelegate.h"

struct KVTimersPrefs;
class KVTimerDriver;
class KVTimerDriverHost;
class KVTimerNotifier;
class PopTextController;

// The application's timer services as the context hands them out: the five slots' driver,
// their notifications with the user's leave to notify and the complaint when it is refused, and
// the timer sounds. It hears the notifications that come due while the application is in front.
// Main thread only.
class KVTimerCenter final : public KVTimerServices,
                            public ui::UserNotificationCenterDelegate,
                            public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `prefs`: the timer slots and the notification settings; `savePrefs` writes them.
    KVTimerCenter(const KVScreenContext& context, KVTimerDriverHost& host, KVTimersPrefs& prefs,
                  std::function<void()> savePrefs);
    ~KVTimerCenter() override;
    KVTimerCenter(const KVTimerCenter&) = delete;
    KVTimerCenter& operator=(const KVTimerCenter&) = delete;

    // Makes the driver, once the context is complete.
    void start();
    // The application became active: the tick again when a slot runs.
    void activate();
    // No notification of the last run is left to sound.
    void started() override { cancelAllNotifications(); }
    // Ends the tick and closes the complaint, before the screens go.
    void ending() override;

    void startTimer(int slot, double time) override;
    void stopTimer(int slot) override;
    void stopTimerAtSnapTime(int slot, bool cancelNotif) override;
    void tmInvalidateSoundSavePrefs(int slot) override;
    bool timerMainUsedCount() const override;
    void setTimerMainUsedCount(bool keep) override;
    bool timerMainRunning() const override;
    void playTimerSound(int slot, int beep) override;
    void requestNotifPermissionsAndAlert(bool complain) override;
    void queueSingleTimerInd(int slot) override;
    void queueTimer(KVTimerInfo& timer, int soundInd, int beep) override;
    void cancelAllNotifications() override;

    // A notification at `time` sounding as slot `soundInd` (with that beep, or that sound file)
    // and showing `body`.
    void scheduleTimerNotifAt(double time, int soundInd, std::optional<int> beep,
                              const std::optional<std::string>& soundFile,
                              const std::optional<std::string>& body);
    // The user refused the notifications that would sound a lap end in front.
    bool notificationsRefused() const;
    // The sound of a timer notification that came due in front (its "soundInd" and "beep").
    void playNotifiedSound(const std::map<std::string, std::string>& userInfo);
    unsigned willPresentNotification(ui::UserNotificationCenter& center,
                                     const ui::NotificationRequest& request) override;
    KVTimerNotifier& notifier() { return *notifier_; }

  private:
    KVTimersPrefs& writablePrefs() override { return prefs_; }
    // Says that the timers cannot be heard in the background, in a balloon.
    void complainCannotNotif();

    const KVScreenContext& ctx_;
    KVTimerDriverHost& host_;
    KVTimersPrefs& prefs_;
    std::unique_ptr<KVTimerNotifier> notifier_;
    std::unique_ptr<KVTimerDriver> driver_;
    // The complaint that timers cannot be heard, while it shows.
    std::weak_ptr<PopTextController> noSoundBalloon_;
};
