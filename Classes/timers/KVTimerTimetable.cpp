/*
 * Computes when a timer's remaining laps end, with optional warning beeps before each end, as a
 * list of entries ready to be scheduled. It reads the timer and the given time and changes
 * neither. The lap in progress is the base from which the later laps are counted, and a last pass
 * removes warnings that share a whole second with a lap end.
 */
#include "Classes/timers/KVTimerTimetable.h"

#include <cmath>
#include <set>

#include "Classes/entities/WsTimerInfo.h"

namespace {

// `offset` counts seconds back from the lap end; `beep` is the number of the sound file within
// group 0.
struct Warning {
    double offset;
    std::int32_t beep;
};

constexpr Warning kShort[] = {{8, 1}, {6, 1}, {4, 2}, {2, 2}};
constexpr Warning kLong[] = {{16, 1}, {14, 1}, {12, 1}, {10, 1}, {8, 2}, {6, 2}, {4, 2}, {2, 2}};

// Replaces only the first "%d"; a format without one comes back unchanged.
std::string cycleText(const std::string& format, std::int32_t lap) {
    std::string text = format;
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(lap));
    return text;
}

}  // namespace

std::string KVTimerTimetable::soundFile(std::int32_t group, std::int32_t number,
                                        std::int32_t level) {
    return "tm" + std::to_string(group) + "_" + std::to_string(number) + "_" +
           std::to_string(level) + ".caf";
}

long long KVTimerTimetable::wholeSecond(double time) {
    return static_cast<long long>(std::trunc(time));
}

std::vector<KVTimerTimetable::Entry> KVTimerTimetable::forTimer(const WsTimerInfo& timer,
                                                                double now, std::int32_t timerBeeps,
                                                                std::int32_t level,
                                                                std::int32_t beep,
                                                                const std::string& cycleFormat) {
    std::vector<Entry> out;
    if (timer.isPaused()) return out;
    const bool warn = (timerBeeps == Short || timerBeeps == Long) && level >= 1;
    const std::int32_t first = timer.repeat >= 2 && timer.lap >= 2 ? timer.lap : 1;
    const std::int32_t last = timer.repeat >= 2 ? timer.repeat : 1;
    // Not paused, so the pause so far is closed and needs no clock.
    const double pause =
        timer.tmStart != 0 && timer.tmPause != 0 ? timer.tmRestart - timer.tmPause : 0;
    for (std::int32_t lap = first; lap <= last; ++lap) {
        // tmStart counts as the start of the lap in progress. On lap 2 of 4 with 60 s laps, a
        // start at 1000 and a closed pause of 30 s, laps 2, 3 and 4 end at 1090, 1150 and 1210.
        const double end =
            timer.tmStart + static_cast<double>(timer.seconds) * (lap - first + 1) + pause;
        if (end <= now) continue;
        if (warn) {
            const double ahead = end - now;
            const auto addWarnings = [&](const auto& warnings) {
                // A lap's warnings start once the lap before it (or the step before it, in a
                // circuit) has ended.
                for (const auto& w : warnings) {
                    // The 0.1 s margin drops a warning that is due at once or already past. The
                    // second test keeps warnings inside their own lap: an 8 s lap gets those at 6,
                    // 4 and 2 s but not the one at 8.
                    if (ahead > w.offset + 0.1 && w.offset < timer.seconds)
                        out.push_back({end - w.offset, w.beep, soundFile(0, w.beep, level),
                                       std::nullopt, false});
                }
            };
            if (timerBeeps == Short)
                addWarnings(kShort);
            else
                addWarnings(kLong);
        }
        Entry e{end, beep, std::nullopt, timer.notifText, true};
        // A beep wins over the timer's own sound, and level 0 without a beep leaves the entry with
        // text alone. Group 0 belongs to the beeps, hence the + 1: group 0, sound 2 at level 3
        // becomes "tm1_3_3.caf".
        if (beep != 0)
            e.soundFile = soundFile(0, beep, level);
        else if (level != 0)
            e.soundFile = soundFile(timer.soundGrp + 1, timer.soundNum + 1, level);
        if (last >= 2) e.body = timer.notifText + ". " + cycleText(cycleFormat, lap);
        out.push_back(std::move(e));
    }
    // Done after the loop, when the ends of all the laps are known.
    std::set<long long> endSeconds;
    for (const auto& e : out)
        if (e.lapEnd) endSeconds.insert(wholeSecond(e.time));
    std::erase_if(out, [&endSeconds](const Entry& w) {
        return !w.lapEnd && endSeconds.count(wholeSecond(w.time)) != 0;
    });
    return out;
}
