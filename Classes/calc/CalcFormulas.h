#pragma once

#include <cstdint>
#include <optional>

// The calculators' arithmetic: unit conversions, body-mass index, basal metabolic rate and
// daily energy expenditure. Values are metric inside; results that are shown whole are rounded
// with halves away from zero.
class CalcFormulas {
  public:
    CalcFormulas() = delete;

    static constexpr double kKgPerLb = 0.45359237;
    static constexpr double kMPerIn = 0.0254;
    // The unit segments: 0 imperial, 1 metric.
    static constexpr int kImperial = 0, kMetric = 1;
    static constexpr int kMale = 0, kFemale = 1;
    static constexpr int kActivityLevels = 5;

    // Kilograms from kilograms or pounds.
    static double weightKg(int units, double weight);

    // weight / height²; 0 for a height of 0.
    static double bmi(double heightM, double weightKg);
    // The average body-mass index of the gender (female for 1, male otherwise).
    static double averageBmi(int gender);

    // kcal a day, whole: 370 + 21.6 × lean mass when a body fat above 0 is given (0 without
    // weight), else the Harris–Benedict equation of the gender.
    static double bmr(int gender, double heightCm, double weightKg, double age, double fatPcnt);

    // The factor of an activity level; levels outside 0 to 4 are read as 0.
    static double activityFactor(int level);
    // bmr × factor, whole; none without a BMR.
    static std::optional<int> energyExpenditure(double bmr, int level);

    // ---- Heart-rate zones, by the heart-rate reserve
    static constexpr int kAverageRestHr = 72;
    static constexpr int kHrZones = 5;
    // 205.8 − 0.685 × age cut to whole beats; 0 for age 0.
    static int estimatedMaxHr(std::int64_t age);
    // Percent of the reserve: zone 0 is 50 to 60, zone 4 90 to 100; other zones read as 0.
    static double zoneLowPcnt(int zone);
    static double zoneHighPcnt(int zone);
    // The rate at that percent of the reserve (halves away from zero) plus the rest; none
    // unless both rates are given. The reserve may be negative.
    static std::optional<int> hrAtPcnt(int rest, int max, double pcnt);

    // ---- One-repetition maximum
    // The log's estimate to hundredths, by the log's rule: none outside 1 to `maxReps`
    // repetitions.
    static std::optional<double> oneRepMax(double weight, int reps, int maxReps);

    // ---- Body fat
    // A percentage held to 0..100.
    static double clampPcnt(double pcnt);
    // Siri's body fat from a body density, 0..100; 0 for a density of 0.0001 or less (or none).
    static double siriPcnt(double density);
    // The U.S. Navy circumference equations (lengths in cm; `abdomen` is the waist of a female,
    // who also needs the hips); 0 % while an input is missing or the logarithm has no value.
    static double navyFatPcnt(int gender, double abdomen, double hips, double neck, double height);
    // Body fat from the sum of a skinfold method's sites in mm: Durnin–Womersley 4 sites (101,
    // by inclusive whole-year age bands; an age in none gives 0), Jackson–Pollock 3 and 7 sites
    // (102, 104, densities) and 4 sites (103, a percentage); 0..100, 0 for a density of 0 and
    // for any other method.
    static double skinfoldPcnt(int method, int gender, double age, double sum);
    // Siri's body fat of a skinfold density, 0..100; 0 only for a density of exactly 0 (or none).
    static double densityPcnt(double density);
    // Lean body mass and fat mass of a weight (any unit) at a fat percentage.
    static double leanMass(double weight, double pcnt);
};
