#include "tests/support/screens/TimerSlotsCheck.h"

#include <gtest/gtest.h>

#include "Classes/entities/KVTimerInfo.h"

namespace kvtest {

namespace {

constexpr int kLongestLength = 86400;
// The workout's clock runs in its slot as a timer of two days.
constexpr size_t kWorkoutClockSlot = 3;
constexpr int kWorkoutClockLength = 2 * kLongestLength;
// The heart-rate clock and the watch's open-ended heart-rate session mark their slot thus.
constexpr int kHrClockMarker = 99999999;
constexpr size_t kHrClockSlot = 4;

}  // namespace

std::vector<std::string> timerSlotProblems(const KVTimerSlots& slots) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < slots.size(); ++i) {
        const KVTimerInfo* t = std::experimental::get_underlying(slots[i]).get();
        if (t == nullptr) continue;
        const std::string name = "timer slot " + std::to_string(i);
        const bool marker = t->seconds == WsTimerInfo::kCountUp ||
                            (i == kHrClockSlot && t->seconds == kHrClockMarker);
        const int longest = i == kWorkoutClockSlot ? kWorkoutClockLength : kLongestLength;
        if (!marker && (t->seconds < 0 || t->seconds > longest))
            problems.push_back(name + " has the length " + std::to_string(t->seconds));
        if (t->repeat < 0) problems.push_back(name + " has " + std::to_string(t->repeat) + " laps");
        if (t->tmStart < 0) problems.push_back(name + " started before any time");
    }
    return problems;
}

void expectTimerSlotsHold(const KVTimerSlots& slots) {
    for (const std::string& p : timerSlotProblems(slots)) ADD_FAILURE() << p;
}

}  // namespace kvtest
