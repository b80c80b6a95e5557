#pragma once

#include <array>
#include <cstdint>
#include <memory>

class KVEx;

// The sums of one cardio exercise over a range of sessions.
class ExCardioStats {
  public:
    // Slot i holds the distance logged in distance unit i (0 miles, 1 km, 5 metres, 7 yards).
    std::array<double, 8> distances{};
    // Seconds.
    std::int64_t tm = 0;
    // The number of sessions that logged the exercise.
    int tag = 0;
    std::shared_ptr<const KVEx> exercise;
    // Kilocalories.
    double cal = 0;
};
