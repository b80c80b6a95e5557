/*
 * Checks the calculators' formulas with tables of inputs and expected results. Each test loops
 * over its cases and prints the inputs of one that fails. Besides ordinary values the tables fix
 * the edges: empty or impossible input gives 0 or no value depending on the formula, and
 * percentages stay between 0 and 100.
 */
#include "Classes/calc/CalcFormulas.h"

#include <gtest/gtest.h>

#include <cmath>

// Worked examples of the calculators, checked against the arithmetic by hand.

TEST(CalcFormulas, BodyMassIndexFromEitherUnits) {
    // Height is in metres in both systems; only the weight is converted. So 81 / 1.8² = 25, and
    // 176 lb × 0.45359237 = 79.83225712 kg. A height of 0 gives 0 instead of a division by zero.
    struct Case {
        int units;
        double m, weight;
        double weightKg, bmi;
    };
    const Case cases[] = {
        {CalcFormulas::kMetric, 1.8, 81, 81, 25.0},
        {CalcFormulas::kImperial, 1.8034, 176, 79.83225712, 24.5468},
        {CalcFormulas::kMetric, 0, 81, 81, 0},
    };
    for (const auto& c : cases) {
        const double m = c.m;
        const double kg = CalcFormulas::weightKg(c.units, c.weight);
        EXPECT_NEAR(kg, c.weightKg, 1e-6) << c.weight;
        EXPECT_NEAR(CalcFormulas::bmi(m, kg), c.bmi, 1e-4) << c.m;
    }
    EXPECT_DOUBLE_EQ(CalcFormulas::averageBmi(CalcFormulas::kMale), 25.9);
    EXPECT_DOUBLE_EQ(CalcFormulas::averageBmi(CalcFormulas::kFemale), 24.9);
}

TEST(CalcFormulas, BasalMetabolicRateByEquation) {
    // The result is rounded to a whole number. With a body fat above 0 height, age and gender no
    // longer count, so two quite different people of 80 kg at 20 % both get 1752. A weight of 0
    // then gives 0, not the constant 370.
    struct Case {
        int gender;
        double heightCm, weightKg, age, fat;
        double bmr;
    };
    const Case cases[] = {
        {CalcFormulas::kMale, 180, 80, 30, 0, 1865},    // 1864.545
        {CalcFormulas::kFemale, 165, 60, 30, 0, 1394},  // 1393.8155
        // Lean mass alone decides: 370 + 21.6 × 64 = 1752.4.
        {CalcFormulas::kMale, 180, 80, 30, 20, 1752},
        {CalcFormulas::kFemale, 150, 80, 70, 20, 1752},
        {CalcFormulas::kMale, 180, 0, 30, 20, 0},
        // A negative body fat is none.
        {CalcFormulas::kMale, 180, 80, 30, -5, 1865},
        // Empty fields leave the constant term.
        {CalcFormulas::kMale, 0, 0, 0, 0, 66},
        {CalcFormulas::kFemale, 0, 0, 0, 0, 655},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcFormulas::bmr(c.gender, c.heightCm, c.weightKg, c.age, c.fat), c.bmr)
            << c.gender << " " << c.weightKg << " " << c.fat;
}

TEST(CalcFormulas, EnergyExpenditureByLevel) {
    // Level 0 multiplies by 1.2: 1865 × 1.2 = 2238. A rate of 0 gives no value at all, so callers
    // must handle an empty result.
    struct Case {
        double bmr;
        int level;
        std::optional<int> kcal;
    };
    const Case cases[] = {
        {1865, 0, 2238},      {1865, 2, 2891},  // 2890.75
        {1865, 4, 3544},                        // 3543.5 rounds away from zero
        {1865, 9, 2238},                        // out of range reads as level 0
        {0, 0, std::nullopt}, {0, 4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcFormulas::energyExpenditure(c.bmr, c.level), c.kcal) << c.level;
}

TEST(CalcFormulas, HeartRateZonesByTheReserve) {
    EXPECT_EQ(CalcFormulas::estimatedMaxHr(30), 185);  // 185.25 cut
    EXPECT_EQ(CalcFormulas::estimatedMaxHr(0), 0);
    EXPECT_EQ(CalcFormulas::zoneLowPcnt(2), 70);
    EXPECT_EQ(CalcFormulas::zoneHighPcnt(4), 100);
    // The rate is rest + percent × (max - rest): 72 + 0.7 × 113 = 151.1, so 151. With a rest of 72
    // above a maximum of 60 the reserve is -12, and 60 % gives 72 - 7.2 = 64.8, so 65. If either
    // rate is 0 there is no result.
    struct Case {
        int rest, max;
        double pcnt;
        std::optional<int> rate;
    };
    const Case cases[] = {
        {72, 185, 70, 151},         {72, 185, 80, 162},  // 79.1 and 90.4 plus the rest
        {60, 190, 50, 125},         {60, 190, 60, 138},
        {72, 60, 60, 65},           {72, 60, 70, 64},  // a rest above the maximum
        {72, 185, 50, 129},                            // 56.5 rounds away from zero
        {0, 185, 50, std::nullopt}, {72, 0, 50, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcFormulas::hrAtPcnt(c.rest, c.max, c.pcnt), c.rate)
            << c.rest << " " << c.max << " " << c.pcnt;
}

TEST(CalcFormulas, OneRepetitionMaximum) {
    // The estimates come rounded to two decimals, which is why the tolerance can be as small as
    // 1e-9. A weight of 0 is valid and gives 0, unlike a negative weight, which gives no value.
    struct Case {
        double weight;
        int reps;
        std::optional<double> orm;
    };
    const Case cases[] = {
        {100, 5, 112.51},
        {100, 1, 100},
        {100, 10, 133.37},
        {0, 5, 0},
        // The log's rule: no estimate outside 1 to 10 repetitions, nor near the pole.
        {100, 0, std::nullopt},
        {100, 11, std::nullopt},
        {100, 36, std::nullopt},
        {100, 37, std::nullopt},
        {-100, 5, std::nullopt},  // no negative estimate of a weight typed below 0
    };
    for (const auto& c : cases) {
        const auto orm = CalcFormulas::oneRepMax(c.weight, c.reps, 10);
        // Ends the test on a mismatch, so the expected value is dereferenced only where there is
        // one.
        ASSERT_EQ(orm.has_value(), c.orm.has_value()) << c.reps;
        if (orm) EXPECT_NEAR(*orm, *c.orm, 1e-9) << c.reps;
    }
}

TEST(CalcFormulas, NavyBodyFatAndSiriConversion) {
    // Men use abdomen - neck (85 - 38 = 47), women abdomen + hips - neck (75 + 100 - 33 = 142).
    // The density then becomes a percentage: 495 / 1.06124 - 450 = 16.44. An abdomen no larger
    // than the neck would need the logarithm of 0 or less, so it gives 0, as do a missing neck and
    // a woman's missing hips.
    struct Case {
        int gender;
        double abdomen, hips, neck, height;
        double pcnt;
    };
    const Case cases[] = {
        // d = 1.0324 - 0.19077 log10(47) + 0.15456 log10(178) = 1.06124.
        {CalcFormulas::kMale, 85, 0, 38, 178, 16.44},
        {CalcFormulas::kMale, 38, 0, 38, 178, 0},
        {CalcFormulas::kMale, 30, 0, 38, 178, 0},
        {CalcFormulas::kMale, 85, 0, 0, 178, 0},
        {CalcFormulas::kFemale, 75, 0, 33, 165, 0},
        // d = 1.29579 - 0.35004 log10(142) + 0.221 log10(165) = 1.03247.
        {CalcFormulas::kFemale, 75, 100, 33, 165, 29.43},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcFormulas::navyFatPcnt(c.gender, c.abdomen, c.hips, c.neck, c.height),
                    c.pcnt, 0.01)
            << c.gender << " " << c.abdomen;
    EXPECT_EQ(CalcFormulas::siriPcnt(1.2), 0);    // a density above 1.1: negative, held at 0
    EXPECT_EQ(CalcFormulas::siriPcnt(0.5), 100);  // above 100
    // The formula would give millions here, yet the result is 0 and not 100: a density this close
    // to 0 counts as no input.
    EXPECT_EQ(CalcFormulas::siriPcnt(0.0001), 0);
    EXPECT_EQ(CalcFormulas::siriPcnt(std::nan("")), 0);
    EXPECT_NEAR(15 * CalcFormulas::kMPerIn * 100, 38.1, 1e-9);
    // The weight's unit does not matter: 80 less 20 % is 64, in kilograms or pounds.
    EXPECT_DOUBLE_EQ(CalcFormulas::leanMass(80, 20), 64);
    EXPECT_NEAR(CalcFormulas::leanMass(176, 20), 140.8, 1e-9);
}

TEST(CalcFormulas, SkinfoldMethods) {
    // The method number picks the equation and `sum` is the total of the folds; an unknown number
    // such as 100 gives 0. For method 101 the age also picks a band: a sum of 40 gives about 21.3
    // at 16 but 16.5 at 17, so a wrong band would show.
    struct Case {
        int method, gender;
        double age, sum;
        double pcnt;
    };
    const Case cases[] = {
        // d = 1.10938 - 0.0008267 × 45 + 0.0000016 × 2025 - 0.0002574 × 30 = 1.06768.
        {102, CalcFormulas::kMale, 30, 45, 13.62},
        {103, CalcFormulas::kFemale, 25, 60, 18.40},
        // Ages 16 and 17 fall in the first and the second band; 16.5 in none.
        {101, CalcFormulas::kMale, 16, 40, 495 / (1.1533 - 0.0643 * std::log10(40)) - 450},
        {101, CalcFormulas::kMale, 17, 40, 495 / (1.162 - 0.063 * std::log10(40)) - 450},
        {101, CalcFormulas::kMale, 16.5, 40, 0},
        {104, CalcFormulas::kMale, 0, 0, 0},         // a density above 1.1: held at 0
        {101, CalcFormulas::kFemale, 10, 1e6, 100},  // above 100
        {100, CalcFormulas::kMale, 30, 45, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcFormulas::skinfoldPcnt(c.method, c.gender, c.age, c.sum), c.pcnt, 0.01)
            << c.method << " " << c.age;
    // Exactly 0 gives 0, but the tiny density on the next line gives 100, where siriPcnt above
    // returns 0 for 0.0001.
    EXPECT_EQ(CalcFormulas::densityPcnt(0), 0);
    EXPECT_EQ(CalcFormulas::densityPcnt(0.00001), 100);
    EXPECT_NEAR(CalcFormulas::densityPcnt(1.0677), 13.6, 0.05);
}
