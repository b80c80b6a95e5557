#pragma once

class KVTimerInfo;

// The five interval timers' driver, their notifications and their sounds.
class KVTimerServices {
  public:
    virtual ~KVTimerServices() = default;

    // Starts slot 0 to 4 at `time` (0: now, to the whole second); slots 0 to 2 queue their
    // notifications.
    virtual void startTimer(int slot, double time) = 0;
    // Stops the slot now and removes every pending notification.
    virtual void stopTimer(int slot) = 0;
    // Stops the slot at its last snap; `cancelNotif` removes every pending notification.
    virtual void stopTimerAtSnapTime(int slot, bool cancelNotif) = 0;
    // After a user timer's volume, sound or display changed: its sounds are made again at the
    // next play; the preferences are saved.
    virtual void tmInvalidateSoundSavePrefs(int slot) = 0;
    // While set, the tick goes on with no slot running (the circuit timer's set-up keeps it).
    virtual bool timerMainUsedCount() const = 0;
    virtual void setTimerMainUsedCount(bool keep) = 0;
    virtual bool timerMainRunning() const = 0;
    // Plays the sound of timer slot 0 to 4: beep 0 its timer sound, 1 to 5 its beeps.
    virtual void playTimerSound(int slot, int beep) = 0;
    // Asks the user's leave to notify (before a timer starts); when refused and `complain`,
    // may say that the timers cannot be heard in the background.
    virtual void requestNotifPermissionsAndAlert(bool complain) = 0;
    // Slot 0 to 2 started or changed: the pending notifications become the remaining lap ends
    // of every running count-down of the three, so that each keeps its own.
    virtual void queueSingleTimerInd(int slot) = 0;
    // Adds the notifications of a timer's remaining lap ends, sounding as slot `soundInd`,
    // each lap ending with beep `beep` (0: the timer's own sound).
    virtual void queueTimer(KVTimerInfo& timer, int soundInd, int beep) = 0;
    // Removes every pending notification of the application.
    virtual void cancelAllNotifications() = 0;
};
