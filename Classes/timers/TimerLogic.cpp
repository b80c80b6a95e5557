/*
 * Decides what a press on the timer screen does to one slot, and turns times and calories into
 * text. Actions other than volume() look the slot up on each call and answer Next::None when it
 * holds no timer. Pausing, shortening, lengthening and skipping also need a started timer, and
 * snap it to the loop's time before reading or changing it. The returned Next tells the caller
 * what to do afterwards, and circuit steps often get a different answer from single timers.
 */
#include "Classes/timers/TimerLogic.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/timers/KVTimerControls.h"
#include "Classes/timers/TimersPrefs.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"

// The slot list keeps ownership, so the pointer is good only while the slot holds that timer.
KVTimerInfo* TimerLogic::timer() const {
    auto& slots = timersPrefs(ctx_.data).timerInfo;
    if (slot_ < 0 || slot_ >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(slot_)].get();
}

// A paused timer still counts as running, which lets pause() find it again to resume it.
KVTimerInfo* TimerLogic::running() const {
    KVTimerInfo* t = timer();
    return t != nullptr && t->tmStart != 0 ? t : nullptr;
}

bool TimerLogic::isStopWatch() const {
    const KVTimerInfo* t = timer();
    return t != nullptr && t->seconds == WsTimerInfo::kCountUp;
}

bool TimerLogic::stopWatchInTenths() const {
    const KVTimerInfo* t = timer();
    // isStopWatch() comes first because it is false for an empty slot, which keeps t->ms from
    // being read through null.
    return isStopWatch() && t->ms >= 1;
}

// Odd codes show tenths and even ones whole seconds: 75 s gives 3 or 4. From an hour on there is
// one code, 8, whatever `tenths` says.
int TimerLogic::timelenForTm(double t, bool tenths) {
    if (t < 60) return tenths ? 1 : 2;
    if (t < 600) return tenths ? 3 : 4;
    if (t < 3600) return tenths ? 5 : 6;
    return 8;
}

std::string TimerLogic::timeToStr(double t, int timelen) {
    // The log's texts of the same codes; any code above 6 reads as hours, minutes and seconds.
    return *WsUtils::timeToStr(t, timelen >= 1 && timelen <= 6 ? timelen : 8, false);
}

int TimerLogic::topLabelsLayoutType(bool hasElapsed, bool hasCal) {
    return (hasElapsed ? 1 : 0) + (hasCal ? 2 : 0);
}

std::string TimerLogic::pausedText(double snapPause, bool ms) {
    // Rounding comes before the range checks, so without tenths 59.6 becomes 60 and takes the form
    // for a minute or more.
    const double v = ms ? snapPause : std::round(snapPause);
    if (std::llround(v * 10) == 0) return "0";
    if (v < 3600) return WsUtils::strMSOfSeconds(v, v < 60, ms ? 1 : 0, false);
    return WsUtils::strHMSOfSeconds(v, false, false, false);
}

std::string TimerLogic::totalTimeText(std::int32_t seconds) {
    // The count-up mark is not a length, so it is tested before the ranges.
    if (seconds == WsTimerInfo::kCountUp) return fnd::localized("Stopwatch");
    if (seconds < 60) return formatText("%@ %@", {std::to_string(seconds), fnd::localized("sec")});
    if (seconds < 3600) return WsUtils::strMSOfSeconds(seconds, false, 0, false);
    return WsUtils::strHMSOfSeconds(seconds, false, true, false);
}

std::string TimerLogic::calText(double kcal) {
    if (kcal <= 0) return {};
    return formatText("%@ %@",
                      {WsUtils::doubleNot0ToLocalizedStr(kcal, 3, false), fnd::localized("Cal")});
}

TimerLogic::Next TimerLogic::stop() {
    KVTimerInfo* t = timer();
    if (t == nullptr) return Next::None;
    const bool stopWatch = t->seconds == WsTimerInfo::kCountUp;
    // A stopwatch in tenths that is not started uses the stop button as its start button.
    if (stopWatch && t->tmStart == 0 && t->ms >= 1) {
        ctx_.timers.startTimer(slot_, 0);
        return Next::Started;
    }
    ctx_.timers.stopTimer(slot_);
    if (circuit_) return Next::CloseSoon;
    return stopWatch ? Next::Close : Next::Refresh;
}

TimerLogic::Next TimerLogic::cancel() {
    // A circuit step is stopped like any other, without the cancelled mark.
    if (circuit_) return stop();
    KVTimerInfo* t = timer();
    if (t == nullptr) return Next::None;
    // The log leaves out a time that was cancelled; the mark lasts only while the timer stops.
    t->canceled = true;
    ctx_.timers.stopTimer(slot_);
    t->canceled = false;
    return Next::Cancelled;
}

TimerLogic::Next TimerLogic::pause() {
    KVTimerInfo* t = running();
    if (t == nullptr) return Next::None;
    t->snapToTime(fnd::mainLoop().now());
    // The pause begins or ends at the snapped moment, so the snap must come first.
    t->setPausedAtSnapTime(!t->isPaused());
    Next after = Next::Refresh;
    if (circuit_) {
        after = Next::NotifySoon;
    } else {
        ctx_.timers.queueSingleTimerInd(slot_);
        ctx_.data.prefsSave();
    }
    ctx_.sensors.awSendAppContextWithExtras();
    return after;
}

TimerLogic::Next TimerLogic::minus() {
    KVTimerInfo* t = running();
    if (t == nullptr) return Next::None;
    const double now = fnd::mainLoop().now();
    t->snapToTime(now);
    Next after;
    if (t->snapRemains() > KVTimerControls::kStepSeconds) {
        if (t->seconds - KVTimerControls::kStepSeconds > 0) {
            t->seconds -= KVTimerControls::kStepSeconds;
            ctx_.timers.queueSingleTimerInd(slot_);
            // Snapping again at the same `now` brings the snapped values in line with the new
            // length without letting time pass between the two.
            t->snapToTime(now);
            after = Next::Edited;
        } else {
            after = stop();
        }
    } else if (circuit_) {
        // The step ends at the driver's next tick.
        t->seconds = static_cast<std::int32_t>(std::round(t->snapElapsed() - t->snapPause()));
        after = Next::Refresh;
    } else {
        after = stop();
    }
    ctx_.sensors.awSendAppContextWithExtras();
    return after;
}

TimerLogic::Next TimerLogic::plus() {
    KVTimerInfo* t = running();
    if (t == nullptr) return Next::None;
    const double now = fnd::mainLoop().now();
    t->snapToTime(now);
    t->seconds += KVTimerControls::kStepSeconds;
    ctx_.timers.queueSingleTimerInd(slot_);
    t->snapToTime(now);
    ctx_.sensors.awSendAppContextWithExtras();
    return Next::Edited;
}

TimerLogic::Next TimerLogic::next() {
    KVTimerInfo* t = running();
    if (!circuit_ || t == nullptr) return Next::None;
    t->snapToTime(fnd::mainLoop().now());
    // The length becomes the time already run without pauses: 95.4 s elapsed with 20 s paused
    // gives 75, so about nothing remains.
    t->seconds = static_cast<std::int32_t>(std::round(t->snapElapsed() - t->snapPause()));
    return Next::Refresh;
}

TimerLogic::Next TimerLogic::volume(int step) {
    auto& slots = timersPrefs(ctx_.data).timerInfo;
    // The volume is shared by the first three slots, not just the one on screen; empty slots are
    // passed over.
    for (size_t i = 0; i < 3; ++i) {
        if (!slots[i]) continue;
        slots[i]->volume = KVTimerControls::volumeOfStep(step);
        slots[i]->disposeSounds();
    }
    ctx_.data.prefsSave();
    // A circuit leaves the queue alone here and has the opener told instead.
    if (circuit_) return Next::NotifySoon;
    ctx_.timers.queueSingleTimerInd(slot_);
    return Next::None;
}
