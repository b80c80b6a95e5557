/*
 * Turns a timer's state into what the bar displays: titles, texts, visible controls and column
 * positions, and converts between a timer's length and picker rows. The functions keep no state,
 * and only applyLength changes the timer it is given. Most results branch on three facts: whether
 * the timer runs, whether it counts up, and whether it has two or more laps. Times are rounded to
 * whole seconds in elapsedOf and remainsOf first, so the texts and the colour phase agree.
 */
#include "Classes/timers/TopMenuLogic.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

std::string topMenuMS(double seconds) {
    return WsUtils::strMSOfSeconds(seconds, true, 0, false);
}

// A total as a time: "0:00:59", never "0:0:59".
std::string topMenuHMS(double seconds) {
    return WsUtils::strHMSOfSeconds(seconds, false, false, false);
}

// Minutes are not carried into hours: 90 gives 1 and 30, while 3600 gives 60 and 0.
std::string topMenuLength(std::int32_t seconds, const TopMenuLogic::Units& units) {
    return formatText("%d %@ %d %@", {std::to_string(seconds / 60), units.min,
                                      std::to_string(seconds % 60), units.sec});
}

// A start time of zero marks a timer at rest.
bool topMenuRuns(const WsTimerInfo& t) {
    return t.tmStart != 0;
}

// The count-up value is a marker stored in place of a length, so this must be asked before seconds
// is used in arithmetic.
bool topMenuCountUp(const WsTimerInfo& t) {
    return t.seconds == WsTimerInfo::kCountUp;
}

}  // namespace

TopMenuLogic::Units TopMenuLogic::units(double screenWidth) {
    if (screenWidth >= 414) return {fnd::localized("min"), fnd::localized("sec")};
    return {fnd::localized("minShrt") + ".", fnd::localized("secShrt") + "."};
}

// Slot 0 is shown as number 1. The slot must not be negative, because the remainder would then
// index before the array.
std::string TopMenuLogic::slotTitle(int slot) {
    static const char* const names[] = {"tmExTimeS", "tmBtwExsS", "tmBtwCircS"};
    return formatText("%d (%@)", {std::to_string(slot + 1), fnd::localized(names[slot % 3])});
}

std::optional<std::string> TopMenuLogic::segmentTitle(const WsTimerInfo& t, int slot,
                                                      const std::string& current) {
    if (topMenuRuns(t)) {
        const double shown = static_cast<double>(t.showElapsed ? elapsedOf(t) : remainsOf(t));
        return "◷ " + topMenuMS(shown);
    }
    // A title at rest starts with its slot number and a running one with the clock sign, so the
    // first character tells which is showing. Empty text is handled apart, since front() needs at
    // least one character.
    const char first = current.empty() ? '\0' : current.front();
    if (first == '1' || first == '2' || first == '3') return std::nullopt;
    return slotTitle(slot);
}

// The snapshot's elapsed time includes the pause, so 40 seconds with a pause of 10 gives 30.
// remainsOf adds the same pause back: 20 left becomes 30.
std::int64_t TopMenuLogic::elapsedOf(const WsTimerInfo& t) {
    return std::llround(t.snapElapsed() - t.snapPause());
}

std::int64_t TopMenuLogic::remainsOf(const WsTimerInfo& t) {
    // Past its end until the next tick stops it, or a circuit starts its next step: nothing left.
    return std::max<std::int64_t>(0, std::llround(t.snapRemains() + t.snapPause()));
}

TopMenuLogic::Phase TopMenuLogic::phase(const WsTimerInfo& t) {
    return topMenuRuns(t) ? kvTimerPhaseOf(remainsOf(t)) : Phase::Start;
}

// At rest only the start button and the length show. A single countdown has the minus and plus
// buttons; with two or more laps the lap marker and the skip button show instead. A stopwatch has
// no remaining time.
TopMenuLogic::Visibility TopMenuLogic::visibility(const WsTimerInfo& t) {
    Visibility v;
    if (!topMenuRuns(t)) {
        v.start = v.length = true;
        return v;
    }
    const bool up = topMenuCountUp(t);
    const bool laps = t.repeat >= 2;
    v.elapsed = true;
    v.remains = !up;
    v.minusPlus = !up && !laps;
    v.stop = true;
    v.lap = v.skip = laps;
    v.pause = true;
    return v;
}

// With scale 1, x 10 and width 80, one lap puts the remaining time at 10 + 80 + 6 = 96. Three laps
// move x to 30 and widen to 110, which gives 146.
TopMenuLogic::Columns TopMenuLogic::columns(double scale, double origX, double origWidth,
                                            std::int32_t repeat) {
    double x = origX, w = origWidth;
    if (repeat >= 2) {
        x = std::trunc(x + 20 * scale);
        w = std::trunc(w + std::round(30 * scale));
    }
    return {x, w, std::trunc(x + w + std::round(6 * scale))};
}

// Fills the texts in stages and leaves the rest empty: a stopwatch gets only its elapsed time, a
// single countdown no lap or totals.
TopMenuLogic::Texts TopMenuLogic::texts(const WsTimerInfo& t, const Units& units) {
    Texts out;
    const auto e = static_cast<double>(elapsedOf(t));
    const auto r = static_cast<double>(remainsOf(t));
    out.elapsed = topMenuMS(e);
    if (topMenuCountUp(t)) return out;
    out.remains = topMenuMS(r);
    out.time = topMenuLength(t.seconds, units);
    if (t.repeat < 2) return out;
    // The earlier laps as they ran: a skipped lap ended when it was skipped.
    const double before = std::max(0.0, t.tmStart - t.prevStarted() - t.prevPaused());
    // If earlier laps took 130 seconds and this one 15, the total is 145 seconds.
    out.elapsedTotal = topMenuHMS(before + std::max(0.0, e));
    // Whole laps still to come plus the rest of this one: lap 1 of 3 at 60 seconds with 45 left
    // gives 2 × 60 + 45 = 165. Multiplying as double avoids integer overflow.
    out.remainsTotal = topMenuHMS(static_cast<double>(t.repeat - t.snapLap()) * t.seconds + r);
    out.time = formatText("%@ × %d", {out.time, std::to_string(t.repeat)});
    out.timeTotal = topMenuHMS(static_cast<double>(t.repeat) * t.seconds);
    out.lap = std::to_string(t.snapLap());
    return out;
}

std::string TopMenuLogic::lengthText(const WsTimerInfo& t, const Units& units) {
    // The stopwatch's marker is no length: read as one it showed "0 m. 5 s.".
    if (topMenuCountUp(t)) return fnd::localized("Stopwatch");
    std::string text = topMenuLength(t.seconds, units);
    if (t.repeat >= 2) text = formatText("%@ × %d", {text, std::to_string(t.repeat)});
    return text;
}

// The pause is rounded first, so 0.4 seconds counts as none. Hours appear from 3600 seconds on.
std::string TopMenuLogic::pausedTime(const WsTimerInfo& t) {
    const std::int64_t p = std::llround(t.snapPause());
    if (p == 0) return {};
    const auto s = static_cast<double>(p);
    if (p < 3600) return WsUtils::strMSOfSeconds(s, p <= 60, 0, false);
    return WsUtils::strHMSOfSeconds(s, false, false, false);
}

// Minute row 2 and second row 6 at step 5 give 150. Both rows at zero give one step, so a chosen
// length is never zero.
int TopMenuLogic::selectedSeconds(int minuteRow, int secondRow, int step) {
    const int s = minuteRow * 60 + step * secondRow;
    return s == 0 ? step : s;
}

// Laps are limited to 24 hours in total: 60 seconds allows 1440 rows. The lower bound of 1
// prevents a division by zero.
int TopMenuLogic::lapRows(int selectedSeconds) {
    return 86400 / std::max(selectedSeconds, 1);
}

// The length is held within the columns and rounded down to the step: 97 seconds at step 5 selects
// minute 1 and second row 7, which is 95. The lap limit uses that rounded length, so the row fits
// the lap column as shown. The step must be positive.
std::vector<int> TopMenuLogic::lengthRows(const WsTimerInfo& t, int step) {
    const int secondRows = kSecondRows / step;
    const int s = std::clamp(t.seconds, 0, (kMinuteRows - 1) * 60 + (secondRows - 1) * step);
    const int minutes = s / 60, seconds = (s % 60) / step;
    const int laps = t.repeat >= 2 ? t.repeat - 1 : 0;
    return {minutes, seconds, std::min(laps, lapRows(selectedSeconds(minutes, seconds, step)) - 1)};
}

std::string TopMenuLogic::lengthRowTitle(int component, int row, int selectedSeconds,
                                         const Units& units) {
    if (component == 0) return formatText(" %d %@", {std::to_string(row), units.min});
    if (component == 1) return formatText(" %d %@", {std::to_string(row), units.sec});
    if (row == 0) return fnd::localized("tmOnce");
    // The lap row is one less than the lap count: row 2 at 90 seconds stands for 3 laps and a
    // total of 270 seconds.
    return formatText("× %d %@", {std::to_string(row + 1),
                                  topMenuHMS(static_cast<double>(row + 1) * selectedSeconds)});
}

// The reverse of lengthRows: rows 1, 30 and 2 at step 1 store 90 seconds and 3 laps. Lap row 0
// stores 0, not 1; both count as a single lap elsewhere.
void TopMenuLogic::applyLength(WsTimerInfo& t, int minuteRow, int secondRow, int lapRow, int step) {
    t.seconds = selectedSeconds(minuteRow, secondRow, step);
    t.repeat = lapRow > 0 ? lapRow + 1 : 0;
}
