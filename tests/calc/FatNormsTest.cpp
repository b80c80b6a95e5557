/*
 * Checks the body fat norms by gender and age: the bounds worked out for an age against expected
 * figures, and the stored boundary table against one computed anew.
 */
#include "Classes/calc/FatNorms.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FatNorms, BoundsAtAnAge) {
    struct Case {
        int gender;
        double age;
        std::vector<double> values;  // fatP99 then the six bounds
        double tolerance;
    };
    // Gender 7 must give the same figures as gender 1. The figures for age 40 are written with two
    // decimals and so may be up to 0.005 off, which the tolerance of 0.006 covers.
    const Case cases[] = {
        {0, 25, {4.2, 8.5, 12.1, 17, 20, 27.3, 33.3}, 1e-5},
        {0, 40, {8.15, 14.26, 17.57, 21.22, 23.55, 29.30, 34.60}, 0.006},
        {1, 40, {11.67, 16.84, 19.79, 24.32, 27.50, 35.25, 39.59}, 0.006},
        {7, 40, {11.67, 16.84, 19.79, 24.32, 27.50, 35.25, 39.59}, 0.006},
    };
    for (const auto& c : cases) {
        const auto b = FatNorms::cooperBoundsForGender(c.gender, c.age);
        EXPECT_NEAR(b.fatP99, c.values[0], c.tolerance) << c.gender << " " << c.age;
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(b.fatBounds[k], c.values[k + 1], c.tolerance)
                << c.gender << " " << c.age << " " << k;
    }
    // Below the first tabulated age the end cubic goes on.
    const auto young = FatNorms::cooperBoundsForGender(0, 20);
    EXPECT_NEAR(young.fatP99, 2.74, 0.006);
    EXPECT_NEAR(young.fatBounds[5], 32.75, 0.006);
}

TEST(FatNorms, RecomputedBoundariesDifferInOneValue) {
    for (const int gender : {0, 1}) {
        const auto& stored = FatNorms::boundaryRows(gender);
        const auto computed = FatNorms::computedBoundaryRows(gender);
        for (size_t row = 0; row < stored.size(); ++row)
            for (size_t age = 0; age < stored[row].size(); ++age) {
                // For gender 0, row 3, the second age is held to 20.1 and not to the stored
                // figure; everywhere else both tables must agree to float precision.
                const bool theOne = gender == 0 && row == 3 && age == 1;
                EXPECT_FLOAT_EQ(computed[row][age], theOne ? 20.1f : stored[row][age])
                    << gender << " " << row << " " << age;
            }
    }
}
