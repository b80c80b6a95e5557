/*
 * Keeps the state of a lap timer and tells its followers of each snap and stop. snapToTime fixes a
 * moment and derives the elapsed, remaining and paused times for it; stopping, pausing, resuming
 * and skipping then act at that moment, so a snap has to come first. Starting a run or a lap
 * clears the snapped times, so they must be taken again. The state can also be written as one line
 * of text and read back, field by field in a fixed order.
 */
#include "Classes/entities/WsTimerInfo.h"

#include <algorithm>
#include <charconv>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Clock.h"

namespace {

// The largest double has 309 integer digits, so with sign, point and six decimals it fits the 400
// bytes.
void appendFixed6(std::string& out, double v) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, res.ec == std::errc() ? res.ptr : buf);
}

}  // namespace

// Makes a plain WsTimerInfo even when called on a derived object, so a derived class needs its own
// override. The copy has its own responder list, but the links in it are the same objects.
std::shared_ptr<WsTimerInfo> WsTimerInfo::copy() const {
    auto c = std::make_shared<WsTimerInfo>();
    *c = *this;
    return c;
}

void WsTimerInfo::startAtTime(double t) {
    startAtTime(t, false);
}

// The time comes by value because callers pass snapTime_, which is set to 0 here before t is used
// for the last time.
void WsTimerInfo::startAtTime(double t, bool nextLap) {
    const double oldStart = tmStart;
    const int32_t oldSeconds = seconds;
    tmStart = t;
    tmPause = tmRestart = 0;
    snapTime_ = snapElapsed_ = snapRemains_ = snapPause_ = 0;
    if (nextLap) {
        lap += 1;
        // Adds the planned end of the old lap minus the real start of the new one. A 60 s lap
        // started at 100 and skipped at 130 adds 30; one that ended at 170 after a 10 s pause adds
        // -10.
        prevSkipped_ += (oldStart + oldSeconds) - t;
    } else {
        lap = 1;
        prevStarted_ = t;
        prevPaused_ = 0;
        prevSkipped_ = 0;
    }
    // A stopwatch has no remaining time to show.
    if (seconds == kCountUp) showElapsed = true;
}

void WsTimerInfo::goNextLap() {
    // The new lap starts where the old one was due to end, pause included, and not at the moment
    // of the call, so late calls do not add up to a drift.
    snapToTime(tmStart + seconds + currentPause());
    startAtTime(snapTime_, true);
}

void WsTimerInfo::skipToNextLapAtSnapTime() {
    startAtTime(snapTime_, true);
}

void WsTimerInfo::snapToTime(double t) {
    snapTime_ = t;
    snapPause_ = 0;
    // An open pause is measured up to t and not up to the clock as in currentPause, so all snapped
    // values belong to one moment.
    if (tmStart != 0 && tmPause != 0) snapPause_ = (tmRestart != 0 ? tmRestart : t) - tmPause;
    if (tmStart != 0 && t >= tmStart) snapElapsed_ = t - tmStart;
    // -1 stands for no remaining time on a stopwatch; a lap that has run over gives a negative
    // value too.
    snapRemains_ = seconds == kCountUp ? -1 : seconds - snapElapsed_;
    snapLap_ = lap;
    // A responder may remove itself while told.
    const auto links = responders_;
    for (const auto& l : links) {
        if (l->link) l->link->wstimerDidSnap(*this);
    }
}

// Followers are told when the times are already 0 but the vars are still there, so they can read
// them a last time.
void WsTimerInfo::stopAtSnapTime() {
    tmStart = tmPause = tmRestart = 0;
    const auto links = responders_;
    for (const auto& l : links) {
        if (l->link) l->link->wstimerDidStop(*this);
    }
    vars_.clear();
}

// A lap keeps one combined pause. Paused from 10 to 15 and again at 30, tmPause becomes 30 - 5 =
// 25; resumed at 40, the pause counts 15 s, which is 5 + 10.
void WsTimerInfo::setPausedAtSnapTime(bool pause) {
    if (!pause) {
        tmRestart = snapTime_;
        return;
    }
    if (isPaused()) return;
    // A resumed pause of this lap is folded into the new one.
    tmPause = tmPause != 0 ? snapTime_ - (tmRestart - tmPause) : snapTime_;
    tmRestart = 0;
}

bool WsTimerInfo::isPaused() const {
    return tmPause != 0 && tmRestart == 0;
}

double WsTimerInfo::currentPause() const {
    if (tmStart == 0 || tmPause == 0) return 0;
    if (tmRestart != 0) return tmRestart - tmPause;
    return fnd::clock().now() - tmPause;
}

void WsTimerInfo::addResponder(WsTimerResponderProtocol* r) const {
    const bool known = std::any_of(responders_.begin(), responders_.end(),
                                   [r](const auto& l) { return l->link == r; });
    if (!known) responders_.push_back(std::make_shared<WsTimerWeakLink>(r));
}

void WsTimerInfo::removeResponder(WsTimerResponderProtocol* r) const {
    if (!r) return;
    std::erase_if(responders_, [r](const auto& l) { return l->link == r; });
}

// Gaps are filled with 0: setting 7 at index 2 of an empty list gives 0, 0, 7.
void WsTimerInfo::setVar(int32_t value, int32_t ind) {
    if (ind < 0) return;
    const size_t i = static_cast<size_t>(ind);
    while (vars_.size() < i) vars_.push_back(0);
    if (vars_.size() == i) {
        vars_.push_back(value);
    } else {
        vars_[i] = value;
    }
}

int32_t WsTimerInfo::getVarAtInd(int32_t ind) const {
    if (ind < 0 || static_cast<size_t>(ind) >= vars_.size()) return 0;
    return vars_[ind];
}

std::string WsTimerInfo::toString() const {
    std::string out;
    const auto i = [&](int64_t v) {
        out += std::to_string(v);
        out += ',';
    };
    const auto d = [&](double v) {
        appendFixed6(out, v);
        out += ',';
    };
    // The order of these writes is the format: fromString finds each field by its place alone, so
    // a new field can only go at the end.
    i(seconds);
    i(repeat);
    d(volume);
    i(vibrate ? 1 : 0);
    d(tmStart);
    i(lap);
    i(showElapsed ? 1 : 0);
    i(soundGrp);
    i(soundNum);
    d(tmPause);
    d(tmRestart);
    i(taskId);
    // The vars share the one field 13, joined by '~', so their number can vary without moving the
    // later fields.
    for (size_t k = 0; k < vars_.size(); ++k) {
        if (k) out += '~';
        out += std::to_string(vars_[k]);
    }
    out += ',';
    d(prevStarted_);
    d(prevPaused_);
    d(prevSkipped_);
    i(hrZone);
    i(hrFrom);
    i(hrTo);
    out += std::to_string(ms);
    return out;
}

void WsTimerInfo::fromString(const std::string& text) {
    const std::vector<std::string_view> f = KVUtils::split(text, ',');
    seconds = repeat = 0;
    volume = 0;
    vibrate = false;
    tmStart = tmPause = tmRestart = 0;
    showElapsed = false;
    soundGrp = soundNum = taskId = 0;
    hrZone = -1;
    hrFrom = hrTo = 0;
    ms = 0;
    vars_.clear();
    // Fields count from 1. A text with fewer fields is accepted, and reading stops at the last one
    // present.
    const auto has = [&](size_t field) { return f.size() >= field; };
    const auto num = [&](size_t field) { return WsUtils::strToInt(f[field - 1], 0); };
    const auto dbl = [&](size_t field) { return WsUtils::strToDoubleLocalized(f[field - 1]); };
    if (has(1)) seconds = num(1);
    if (has(2)) repeat = num(2);
    if (has(3)) volume = dbl(3);
    if (has(4)) vibrate = dbl(4) != 0;
    if (has(5)) tmStart = dbl(5);
    if (has(6)) lap = num(6);
    if (has(7)) showElapsed = num(7) != 0;
    if (has(8)) soundGrp = num(8);
    if (has(9)) soundNum = num(9);
    if (has(10)) tmPause = dbl(10);
    if (has(11)) tmRestart = dbl(11);
    if (has(12)) taskId = num(12);
    // An empty field still gives one var of 0, which getVarAtInd reads the same as no var at all.
    if (has(13)) {
        const std::string_view v = f[12];
        size_t s = 0;
        for (;;) {
            const size_t at = v.find('~', s);
            vars_.push_back(
                WsUtils::strToInt(v.substr(s, at == std::string_view::npos ? at : at - s), 0));
            if (at == std::string_view::npos) break;
            s = at + 1;
        }
    }
    if (has(14)) prevStarted_ = dbl(14);
    if (has(15)) prevPaused_ = dbl(15);
    if (has(16)) prevSkipped_ = dbl(16);
    if (has(17)) hrZone = num(17);
    if (has(18)) hrFrom = num(18);
    if (has(19)) hrTo = num(19);
    if (has(20)) ms = num(20);
}
