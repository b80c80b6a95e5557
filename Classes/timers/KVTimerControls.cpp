/*
 * Changes one user timer's record in the preferences and then brings the timer services into step
 * with it. The action methods look the slot up first, through running() where only a started timer
 * counts; a non-zero tmStart marks it as started. Notifications are computed from the record as it
 * stands when they are queued, so a change to length, lap, pause or volume comes before the call
 * that queues them.
 */
#include "Classes/timers/KVTimerControls.h"
#include "Classes/timers/TimersPrefs.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"

KVTimerInfo* KVTimerControls::timer(int slot) const {
    auto& slots = timersPrefs(ctx_.data).timerInfo;
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(slot)].get();
}

KVTimerInfo* KVTimerControls::running(int slot) const {
    KVTimerInfo* t = timer(slot);
    return t != nullptr && t->tmStart != 0 ? t : nullptr;
}

bool KVTimerControls::start(int slot, bool askPermission) {
    KVTimerInfo* t = timer(slot);
    if (t == nullptr || t->tmStart != 0) return false;
    if (askPermission) ctx_.timers.requestNotifPermissionsAndAlert(true);
    const std::string n = std::to_string(slot + 1);
    // Set before the start, because queued notifications carry a copy of this text. Slot 0 with
    // three laps fills the format with "1" and "3".
    t->notifText = t->repeat < 2
                       ? formatText(fnd::localized("TimerN"), {n})
                       : formatText(fnd::localized("TimerNxM"), {n, std::to_string(t->repeat)});
    ctx_.timers.startTimer(slot, 0);
    t->snapToTime(fnd::mainLoop().now());
    return true;
}

bool KVTimerControls::stop(int slot) {
    if (running(slot) == nullptr) return false;
    ctx_.timers.stopTimer(slot);
    return true;
}

bool KVTimerControls::minus(int slot) {
    KVTimerInfo* t = running(slot);
    if (t == nullptr) return false;
    const double now = fnd::mainLoop().now();
    const double gone = std::round(now - t->tmStart);
    // With 60 s set and 40 s gone, 20 s are left and the lap becomes 45 s long; with 45 s gone, 15
    // is not more than 15 and the timer stops.
    if (t->seconds - gone > kStepSeconds && t->seconds > kStepSeconds) {
        t->seconds -= kStepSeconds;
        ctx_.timers.queueSingleTimerInd(slot);
        t->snapToTime(now);
    } else {
        ctx_.timers.stopTimer(slot);
    }
    return true;
}

bool KVTimerControls::plus(int slot) {
    KVTimerInfo* t = running(slot);
    if (t == nullptr) return false;
    t->seconds += kStepSeconds;
    ctx_.timers.queueSingleTimerInd(slot);
    t->snapToTime(fnd::mainLoop().now());
    return true;
}

bool KVTimerControls::skip(int slot) {
    KVTimerInfo* t = running(slot);
    if (t == nullptr) return false;
    t->snapToTime(fnd::mainLoop().now());
    // snapLap() holds for the last snap, hence the snap just above. Of three laps, the first two
    // move on and the third falls through to stop().
    if (t->repeat >= 2 && t->snapLap() < t->repeat) {
        t->skipToNextLapAtSnapTime();
        t->snapToTime(fnd::mainLoop().now());
        // The queued lap ends are those of the lap left behind.
        ctx_.timers.queueSingleTimerInd(slot);
        return true;
    }
    return stop(slot);
}

bool KVTimerControls::pause(int slot, bool tellWatch) {
    KVTimerInfo* t = running(slot);
    if (t == nullptr) return false;
    t->snapToTime(fnd::mainLoop().now());
    t->setPausedAtSnapTime(!t->isPaused());
    // A paused timer has no timetable, so queueing again takes its notifications away; on resuming
    // they come back, later by the length of the pause.
    ctx_.timers.queueSingleTimerInd(slot);
    ctx_.data.prefsSave();
    if (tellWatch) ctx_.sensors.awSendAppContextWithExtras();
    return true;
}

void KVTimerControls::setVolumeStep(int slot, int step) {
    KVTimerInfo* t = timer(slot);
    if (t == nullptr) return;
    t->volume = volumeOfStep(step);
    // The sound file of a queued notification is chosen by the volume level, so the ones already
    // pending would keep the old loudness.
    ctx_.timers.queueSingleTimerInd(slot);
    ctx_.timers.tmInvalidateSoundSavePrefs(slot);
}

void KVTimerControls::setShowElapsed(int slot, bool elapsed) {
    KVTimerInfo* t = timer(slot);
    if (t == nullptr) return;
    t->showElapsed = elapsed;
    // Nothing is queued again here: no notification depends on which time is shown.
    ctx_.timers.tmInvalidateSoundSavePrefs(slot);
}
