#pragma once

#include <cstdint>

// How near its end a count-down is, by its remaining whole seconds: the timer screens colour
// its time by it.
enum class KVTimerPhase { Start, Mid, End };

inline KVTimerPhase kvTimerPhaseOf(std::int64_t remains) {
    if (remains <= 10) return KVTimerPhase::End;
    if (remains <= 20) return KVTimerPhase::Mid;
    return KVTimerPhase::Start;
}
