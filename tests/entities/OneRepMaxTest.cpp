/*
 * Checks the one-repetition maximum: estimate applies the bare formula, estimateWithin adds the
 * limits on repetitions, and weightForReps reverses the formula. Unusable input gives an empty
 * optional, not a number.
 */
#include "Classes/entities/OneRepMax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

TEST(OneRepMax, EstimatesOnlyWhereTheDivisorIsPositiveAndTheWeightSound) {
    struct Case {
        double weight;
        std::int32_t reps;
        std::optional<double> orm;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The divisor is 1.0278 - 0.0278 * reps: 0.8888 for 5, 0.0270 for 36 and -0.0008 for 37, where
    // estimates end. For 1 it is exactly 1.
    const Case cases[] = {
        {100, 1, 100},                    // the weight itself, exactly
        {100, 5, 100 / 0.8888},           // unrounded
        {100, 0, 100 / 1.0278},           // the formula alone; the log's rule leaves 0 out
        {100, 36, 100 / 0.0270},          // the last count with a positive divisor
        {0, 5, 0},                        // nothing lifted, nothing estimated above 0
        {100, 37, std::nullopt},          // the divisor turns negative
        {100, 40, std::nullopt},          //
        {100, INT32_MAX, std::nullopt},   //
        {100, -1, std::nullopt},          // no count below zero
        {-20, 5, std::nullopt},           // no negative estimate
        {std::nan(""), 5, std::nullopt},  //
        {inf, 5, std::nullopt},           //
    };
    for (const auto& c : cases) {
        const auto orm = OneRepMax::estimate(c.weight, c.reps);
        // This check has to stop the test, since both optionals are dereferenced below.
        ASSERT_EQ(orm.has_value(), c.orm.has_value()) << c.weight << " × " << c.reps;
        if (orm) EXPECT_NEAR(*orm, *c.orm, 1e-9) << c.weight << " × " << c.reps;
    }
}

TEST(OneRepMax, TheLogsRuleKeepsOneToItsLimitOfRepetitions) {
    struct Case {
        std::int32_t reps, maxReps;
        bool estimated;
    } cases[] = {{1, 10, true},   {10, 10, true},  {0, 10, false},
                 {11, 10, false}, {36, 10, false}, {12, 12, true}};
    // Both ends of the range count, so 1 and 10 of 10 pass, while 0 is refused although the bare
    // formula has a result for it.
    for (const auto& c : cases)
        EXPECT_EQ(OneRepMax::estimateWithin(100, c.reps, c.maxReps).has_value(), c.estimated)
            << c.reps << " of " << c.maxReps;
}

TEST(OneRepMax, WeightForRepsUndoesTheEstimate) {
    for (const std::int32_t reps : {1, 5, 10, 20})
        EXPECT_NEAR(OneRepMax::weightForReps(*OneRepMax::estimate(80, reps), reps), 80, 1e-9)
            << reps;
    // 100 / 0.8888 is about 112.51, so five repetitions lead back to 100 apart from that rounding.
    EXPECT_NEAR(OneRepMax::weightForReps(112.51, 5), 100.0, 0.01);
}
