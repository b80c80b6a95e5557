#include "Classes/calc/CalcFormulas.h"

#include <gtest/gtest.h>

// Worked examples of the calculators, checked against the arithmetic by hand.

TEST(CalcFormulas, BodyMassIndexFromEitherUnits) {
    struct Case {
        int units;
        double big, small, weight;
        double heightM, weightKg, bmi;
    };
    const Case cases[] = {
        {CalcFormulas::kMetric, 1, 80, 81, 1.8, 81, 25.0},
        {CalcFormulas::kImperial, 5, 11, 176, 1.8034, 79.83225712, 24.5468},
        {CalcFormulas::kMetric, 0, 0, 81, 0, 81, 0},
    };
    for (const auto& c : cases) {
        const double m = CalcFormulas::heightM(c.units, c.big, c.small);
        const double kg = CalcFormulas::weightKg(c.units, c.weight);
        EXPECT_NEAR(m, c.heightM, 1e-9) << c.big;
        EXPECT_NEAR(kg, c.weightKg, 1e-6) << c.weight;
        EXPECT_NEAR(CalcFormulas::bmi(m, kg), c.bmi, 1e-4) << c.big;
    }
    EXPECT_DOUBLE_EQ(CalcFormulas::averageBmi(CalcFormulas::kMale), 25.9);
    EXPECT_DOUBLE_EQ(CalcFormulas::averageBmi(CalcFormulas::kFemale), 24.9);
}

TEST(CalcFormulas, BasalMetabolicRateByEquation) {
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
    struct Case {
        double weight;
        int reps;
        std::optional<double> orm;
    };
    const Case cases[] = {
        {100, 5, 112.51}, {100, 1, 100},     {100, 0, 97.3},          {100, 10, 133.37},
        {0, 5, 0},        {100, 36, 3703.7}, {100, 37, std::nullopt},  // the divisor is below 0
                                                                       // from here
    };
    for (const auto& c : cases) {
        const auto orm = CalcFormulas::oneRepMax(c.weight, c.reps);
        ASSERT_EQ(orm.has_value(), c.orm.has_value()) << c.reps;
        if (orm) EXPECT_NEAR(*orm, *c.orm, 1e-9) << c.reps;
    }
    EXPECT_NEAR(CalcFormulas::weightForReps(112.51, 5), 100.0, 0.01);
    EXPECT_NEAR(CalcFormulas::weightForReps(112.51, 1), 112.51, 1e-9);
}
