#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class WsTimerInfo;

// The notifications of a timer's remaining lap ends: each end with the timer's sound (or a
// beep's) and its text, and, when warnings are on and the timer is heard, warning beeps in the
// seconds before each end.
class KVTimerTimetable {
  public:
    struct Entry {
        double time = 0;
        std::int32_t beep = 0;  // 0: none
        std::optional<std::string> soundFile;
        std::optional<std::string> body;
        bool lapEnd = false;
    };
    enum Warnings : std::int32_t { None = 0, Short = 1, Long = 2 };

    // `timerBeeps`: the warnings setting; `level`: the timer's sound level 0 to 3; `beep`: a
    // beep that ends each lap in place of the timer's sound (0: the timer's sound);
    // `cycleFormat`: the text of an ended lap, "%d" standing for its number. Nothing for a
    // paused timer, nor for lap ends not after `now`. A warning that falls in the whole second
    // of a lap end is left out: the end's notification would be replaced by it. A lap's
    // warnings fall within the lap: none sounds before the lap before it ended.
    static std::vector<Entry> forTimer(const WsTimerInfo& timer, double now,
                                       std::int32_t timerBeeps, std::int32_t level,
                                       std::int32_t beep, const std::string& cycleFormat);

    // "tm<group>_<number>_<level>.caf"
    static std::string soundFile(std::int32_t group, std::int32_t number, std::int32_t level);
    // The whole second a notification at `time` is known by.
    static long long wholeSecond(double time);
};
