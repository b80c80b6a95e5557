#pragma once

class KVTimerInfo;

// The five interval timers' driver, their notifications and their sounds.
class KVTimerServices {
  public:
    virtual ~KVTimerServices() = default;

    virtual bool timerMainRunning() const = 0;
    // Plays the sound of timer slot 0 to 4: beep 0 its timer sound, 1 to 5 its beeps.
    virtual void playTimerSound(int slot, int beep) = 0;
    // Asks the user's leave to notify (before a timer starts); when refused and `complain`,
    // may say that the timers cannot be heard in the background.
    virtual void requestNotifPermissionsAndAlert(bool complain) = 0;
    // Replaces every pending notification by those of slot 0 to 2's remaining lap ends.
    virtual void queueSingleTimerInd(int slot) = 0;
    // Adds the notifications of a timer's remaining lap ends, sounding as slot `soundInd`,
    // each lap ending with beep `beep` (0: the timer's own sound).
    virtual void queueTimer(KVTimerInfo& timer, int soundInd, int beep) = 0;
};
