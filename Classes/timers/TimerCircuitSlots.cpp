/*
 * Copies the length, repeat count, task id, pictures and texts of the user timers aside and later
 * writes them back. Start, pause and volume are not part of the copy.
 */
#include "Classes/timers/TimerCircuitSlots.h"

#include "Classes/entities/KVTimerInfo.h"

void TimerCircuitSlots::keep(const Slots& slots) {
    std::array<Setting, kUserSlots> settings;
    for (std::size_t i = 0; i < kUserSlots; ++i) {
        // An empty slot leaves a default entry, so the indexes still match in putBack.
        if (!slots[i]) continue;
        const KVTimerInfo& t = *slots[i];
        settings[i] = {t.seconds,   t.repeat,    t.taskId,    t.taskImage, t.nextImage,
                       t.taskInfo1, t.taskInfo2, t.nextInfo1, t.nextInfo2, t.notifText};
    }
    // A second keep before putBack replaces the first copy.
    kept_ = std::move(settings);
}

void TimerCircuitSlots::putBack(Slots& slots) {
    if (!kept_) return;
    for (std::size_t i = 0; i < kUserSlots; ++i) {
        if (!slots[i]) continue;
        KVTimerInfo& t = *slots[i];
        const Setting& s = (*kept_)[i];
        t.seconds = s.seconds;
        t.repeat = s.repeat;
        t.taskId = s.taskId;
        t.taskImage = s.taskImage;
        t.nextImage = s.nextImage;
        t.taskInfo1 = s.taskInfo1;
        t.taskInfo2 = s.taskInfo2;
        t.nextInfo1 = s.nextInfo1;
        t.nextInfo2 = s.nextInfo2;
        t.notifText = s.notifText;
    }
    kept_.reset();
}
