#pragma once

#include <cstdint>
#include <string>

#include "Classes/context/KVTimerTask.h"

class KVTimerInfo;
class WsTimerInfo;
struct KVTimersPrefs;

// The five interval timers' driver, their notifications and their sounds. The timer slots are
// the timers' part of the preferences: other subsystems read them through the preferences and
// change them only through the named calls below; the timers' own screens write them through
// `timersPrefs` (Classes/timers/TimersPrefs.h).
class KVTimerServices {
  public:
    virtual ~KVTimerServices() = default;

    // ---- What other subsystems change of the slots (each call does nothing on an empty slot).
    // Whether the slot's stopwatch shows tenths of a second.
    void setTimerTenths(int slot, bool tenths);
    // Gives a stopped slot the task it is started for: its length, laps and texts.
    void setUpTimer(int slot, const KVTimerTask& task);
    // Gives a stopped slot the workout's clock: counting up from the start `seconds` long, with
    // no lap of its own.
    void setUpClock(int slot, std::int32_t seconds);
    // The line under the task's name while it runs: what was done so far, as it changes.
    void setTimerTaskLine(int slot, std::string line);
    // Variable 0 to 2 of the slot, which ties it to what it times.
    void setTimerVar(int slot, int index, std::int32_t value);
    // Ties the slot to nothing (its three variables -1).
    void unbindTimer(int slot);
    // Snaps the slot at `time` and stops it there as stopTimerAtSnapTime does.
    void stopTimerAt(int slot, double time, bool cancelNotif);
    // Snaps the slot at `time` and stops the timer itself, leaving the tick, the bar and the
    // notifications to find it stopped when they next look.
    void haltTimerAt(int slot, double time);
    // Snaps the slot at `time` and pauses or resumes it there; its notifications follow.
    void pauseTimerAt(int slot, double time, bool pause);
    // Stops the slot now as canceled: who follows it keeps the value it had before it ran.
    void cancelTimer(int slot);
    // Starts the slot again as `left` ran when the program ended: from its start, with its
    // pause and its three variables.
    void resumeTimer(int slot, const WsTimerInfo& left);
    // Starts a heart-rate clock `seconds` long now, its zone beeps made before a tick sounds one.
    void startHrClock(int slot, std::int32_t seconds);
    // The text of the slot's timer that ran when the program ended, forgotten as it is taken.
    std::string takeLeftRunning(int slot);
    // The heart-rate zone a clock's beeps sound: the zone (or its kind) and its bounds.
    void setHrZone(int slot, std::int32_t zone, std::int32_t from, std::int32_t to);
    // The volume of the slot's sounds (0 to 1): made again at the next play.
    void setTimerVolume(int slot, double volume);
    // The sound of slot 0 to 2 (group and number): made again at the next play.
    void setTimerSound(int slot, std::int32_t grp, std::int32_t num);
    // The beeps before a lap ends: 0 to 2.
    void setTimerBeeps(std::int32_t beeps);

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

  private:
    KVTimerInfo* writableSlot(int slot);
    virtual KVTimersPrefs& writablePrefs() = 0;
};
