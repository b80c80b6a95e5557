#pragma once

#include <cstdint>
#include <optional>

// The estimated heaviest weight lifted once, from a weight lifted a number of times:
// weight / (1.0278 − 0.0278 × reps). The log's moves and the calculator both estimate with it.
class OneRepMax {
  public:
    OneRepMax() = delete;

    // The weight itself for one repetition; none from 37 repetitions (the divisor reaches 0 and
    // turns negative), for fewer than 0, and for a weight below 0 or not finite, so that no
    // estimate is ever infinite or negative. Unrounded.
    static std::optional<double> estimate(double weight, std::int32_t reps);
    // The log's rule, which every estimate shown follows: from 1 to `maxReps` repetitions (the
    // preference, 10 unless changed) only; past it the formula runs towards its pole (100 x 36
    // would be 3703.7) and there is none.
    static std::optional<double> estimateWithin(double weight, std::int32_t reps,
                                                std::int32_t maxReps);
    // What can be lifted that many times when the maximum is `orm`.
    static double weightForReps(double orm, std::int32_t reps);
};
