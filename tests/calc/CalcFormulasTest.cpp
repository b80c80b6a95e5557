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
