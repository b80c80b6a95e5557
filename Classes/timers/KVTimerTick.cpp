/*
 * Holds the arithmetic behind one pass of the timers' tick: when a lap is over, which timer the
 * bar shows, and when heart rate is asked for or beeped. The functions keep no state and work from
 * the values passed in. Ticks do not land exactly on whole seconds, so the time tests work with
 * rounding and tolerances.
 */
#include "Classes/timers/KVTimerTick.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsUtils.h"

namespace {

// Distance to the nearest whole second, before or after: 10.9 gives 0.1 and 10.4 gives 0.4.
double fraction(double now) {
    return std::fabs(now - std::round(now));
}

}  // namespace

bool KVTimerTick::lapEnded(double elapsed, double pause, std::int32_t seconds) {
    // Counts in thirds of a second. For a 60 s lap, 59.8 s rounds to 179 thirds and goes on, while
    // 59.9 s rounds to 180 and ends it.
    return std::round((elapsed - pause) * 3) >= static_cast<double>(seconds) * 3;
}

void KVTimerTick::considerBest(Best& best, int slot, double value) {
    if (best.slot < 0 || best.value <= 0 || value < best.value) best = {slot, value};
}

bool KVTimerTick::showsBar(const Best& best) {
    // A remaining 12.3 s is shown and 11.8 s is not, which picks one of two ticks half a second
    // apart.
    return best.slot < 0 || std::fabs(best.value - std::trunc(best.value)) < 0.5;
}

std::optional<std::string> KVTimerTick::barText(const WsTimerInfo& timer) {
    const double shown = timer.showElapsed ? timer.snapElapsed() - timer.snapPause()
                                           : timer.snapRemains() + timer.snapPause();
    const double n = std::round(shown);
    if (n < 1) return std::nullopt;
    // A clock's form however short ("0:09"): a figure alone would read as a count. One word,
    // which the button never breaks over two lines.
    return WsUtils::strClockOfSeconds(n);
}

std::string KVTimerTick::barPicture(int slot) {
    return "BPicTmBold" + std::to_string(slot + 1) + ".png";
}

bool KVTimerTick::nearWholeSecond(double now) {
    return fraction(now) <= 0.25;
}

bool KVTimerTick::asksHealthStore(double now, double hrStart) {
    const auto k = static_cast<long long>(std::round(now - hrStart));
    return k >= 5 && k % 5 == 0 && nearWholeSecond(now);
}

int KVTimerTick::zoneBeep(double now, int level, std::int32_t hrZone, std::int32_t hrFrom,
                          std::int32_t hrTo, std::optional<std::int32_t> newest) {
    if (static_cast<long long>(std::round(now)) % 2 != 0 || level < 1) return 0;
    if (hrFrom == hrTo || hrTo < 1 || hrFrom < 1 || hrZone < 0 || !newest) return 0;
    const std::int32_t lo = std::min(hrFrom, hrTo);
    const std::int32_t hi = std::max(hrFrom, hrTo);
    // For a zone of 120 to 140, a sample of 142 gives 5 and 118 gives 4, while 141 and 119 stay
    // silent.
    if (*newest - hi >= 2) return 5;
    if (lo - *newest >= 2) return 4;
    return 0;
}
