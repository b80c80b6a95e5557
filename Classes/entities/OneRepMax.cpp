/*
 * Estimates a one-repetition maximum by dividing by a factor that falls linearly with the
 * repetitions, and multiplies by the same factor to go back.
 */
#include "Classes/entities/OneRepMax.h"

#include <cmath>

namespace {

constexpr double kBase = 1.0278, kPerRep = 0.0278;

double divisor(std::int32_t reps) {
    return reps * -kPerRep + kBase;
}

}  // namespace

std::optional<double> OneRepMax::estimate(double weight, std::int32_t reps) {
    if (!std::isfinite(weight) || weight < 0 || reps < 0) return std::nullopt;
    // Returned directly, so that floating-point rounding in the divisor cannot alter a weight
    // actually lifted.
    if (reps == 1) return weight;
    const double d = divisor(reps);
    if (d <= 0) return std::nullopt;
    // For 100 lifted 10 times the divisor is 0.7498, which gives about 133.4.
    return weight / d;
}

std::optional<double> OneRepMax::estimateWithin(double weight, std::int32_t reps,
                                                std::int32_t maxReps) {
    if (reps < 1 || reps > maxReps) return std::nullopt;
    return estimate(weight, reps);
}

double OneRepMax::weightForReps(double orm, std::int32_t reps) {
    return orm * divisor(reps);
}
