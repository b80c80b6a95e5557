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
    const Case cases[] = {
        {100, 1, 100},                    // the weight itself, exactly
        {100, 5, 100 / 0.8888},           // unrounded
        {100, 0, 100 / 1.0278},           // the calculator reads an empty field as 0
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
        ASSERT_EQ(orm.has_value(), c.orm.has_value()) << c.weight << " × " << c.reps;
        if (orm) EXPECT_NEAR(*orm, *c.orm, 1e-9) << c.weight << " × " << c.reps;
    }
}

TEST(OneRepMax, WeightForRepsUndoesTheEstimate) {
    for (const std::int32_t reps : {1, 5, 10, 20})
        EXPECT_NEAR(OneRepMax::weightForReps(*OneRepMax::estimate(80, reps), reps), 80, 1e-9)
            << reps;
    EXPECT_NEAR(OneRepMax::weightForReps(112.51, 5), 100.0, 0.01);
}
