/*
 * Turns other subsystems' requests into changes of a timer slot in writablePrefs() and into calls
 * of the driver's virtual start, stop and queue methods. The calls that change a slot go through
 * writableSlot(), which gives null for a number out of range as for an empty slot, and then do
 * nothing. Those that act at a given time first snap the slot to it, because the steps that follow
 * take their time from that snap.
 */
#include "Classes/context/KVTimerServices.h"

#include <utility>

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/entities/KVTimerInfo.h"

// The pointer is borrowed: the preferences keep the slot.
KVTimerInfo* KVTimerServices::writableSlot(int slot) {
    auto& slots = writablePrefs().timerInfo;
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(slot)].get();
}

void KVTimerServices::setTimerTenths(int slot, bool tenths) {
    if (KVTimerInfo* t = writableSlot(slot)) t->ms = tenths ? 1 : 0;
}

void KVTimerServices::setUpTimer(int slot, const KVTimerTask& task) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->seconds = task.seconds;
    t->repeat = task.repeat;
    t->taskImage = task.taskImage;
    t->taskInfo1 = task.taskInfo1;
    t->taskInfo2 = task.taskInfo2;
    t->nextImage = task.nextImage;
    t->nextInfo1 = task.nextInfo1;
    t->nextInfo2 = task.nextInfo2;
    t->notifText = task.notifText;
}

// Sets only these three fields; texts and pictures of an earlier task stay in the slot.
void KVTimerServices::setUpClock(int slot, std::int32_t seconds) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->showElapsed = false;
    t->seconds = seconds;
    t->repeat = 1;
}

void KVTimerServices::setTimerTaskLine(int slot, std::string line) {
    if (KVTimerInfo* t = writableSlot(slot)) t->taskInfo2 = std::move(line);
}

void KVTimerServices::setTimerVar(int slot, int index, std::int32_t value) {
    if (KVTimerInfo* t = writableSlot(slot)) t->setVar(value, index);
}

void KVTimerServices::unbindTimer(int slot) {
    if (KVTimerInfo* t = writableSlot(slot))
        for (std::int32_t v = 0; v < 3; ++v) t->setVar(-1, v);
}

void KVTimerServices::stopTimerAt(int slot, double time, bool cancelNotif) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->snapToTime(time);
    stopTimerAtSnapTime(slot, cancelNotif);
}

void KVTimerServices::haltTimerAt(int slot, double time) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->snapToTime(time);
    t->stopAtSnapTime();
}

void KVTimerServices::pauseTimerAt(int slot, double time, bool pause) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->snapToTime(time);
    t->setPausedAtSnapTime(pause);
    // Queued after the pause is set, so that the notifications are rebuilt from the slot's new
    // state.
    queueSingleTimerInd(slot);
}

void KVTimerServices::cancelTimer(int slot) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    // The flag is up only while stopTimer() runs, so whoever needs it must read it within that
    // call. It is cleared afterwards so that a later ordinary stop is not taken for a cancel.
    t->canceled = true;
    stopTimer(slot);
    t->canceled = false;
}

void KVTimerServices::resumeTimer(int slot, const WsTimerInfo& left) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    // Started first, so that nothing the start sets can overwrite the pause and variables restored
    // below. A tmStart of 0 would mean now, not the old start.
    startTimer(slot, left.tmStart);
    t->tmPause = left.tmPause;
    t->tmRestart = left.tmRestart;
    for (std::int32_t v = 0; v < 3; ++v) t->setVar(left.getVarAtInd(v), v);
}

void KVTimerServices::startHrClock(int slot, std::int32_t seconds) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->seconds = seconds;
    startTimer(slot, 0);
    // The results are dropped: the calls are made so that both beeps exist.
    t->beep4Id();
    t->beep5Id();
}

std::string KVTimerServices::takeLeftRunning(int slot) {
    auto& left = writablePrefs().timersLeftRunning;
    if (slot < 0 || static_cast<std::size_t>(slot) >= left.size()) return {};
    // Leaves an empty text behind, so a second call returns the same as a slot out of range.
    return std::exchange(left[static_cast<std::size_t>(slot)], {});
}

void KVTimerServices::setHrZone(int slot, std::int32_t zone, std::int32_t from, std::int32_t to) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->hrZone = zone;
    t->hrFrom = from;
    t->hrTo = to;
}

void KVTimerServices::setTimerVolume(int slot, double volume) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->volume = volume;
    // Sounds already made carry the old volume, so they are dropped once the new one is stored.
    t->disposeSounds();
}

void KVTimerServices::setTimerSound(int slot, std::int32_t grp, std::int32_t num) {
    KVTimerInfo* t = writableSlot(slot);
    if (t == nullptr) return;
    t->soundGrp = grp;
    t->soundNum = num;
    t->disposeSounds();
}

// One setting for the timers together, not for a slot; it is stored as given, without a range
// check.
void KVTimerServices::setTimerBeeps(std::int32_t beeps) {
    writablePrefs().timerBeeps = beeps;
}
