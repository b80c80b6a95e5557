#include "Classes/calc/CalcFormulas.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 2> kAverageBmi{25.9, 24.9};
constexpr std::array<double, CalcFormulas::kHrZones + 1> kZonePcnts{50, 60, 70, 80, 90, 100};
constexpr double kOrmBase = 1.0278, kOrmPerRep = 0.0278;
constexpr std::array<double, CalcFormulas::kActivityLevels> kActivityFactors{1.2, 1.375, 1.55,
                                                                             1.725, 1.9};

}  // namespace

double CalcFormulas::heightM(int units, double big, double small) {
    return units == kMetric ? big + small / 100 : big * kMPerFt + small * kMPerIn;
}

double CalcFormulas::weightKg(int units, double weight) {
    return units == kMetric ? weight : weight * kKgPerLb;
}

double CalcFormulas::bmi(double heightM, double weightKg) {
    return heightM == 0 ? 0 : weightKg / (heightM * heightM);
}

double CalcFormulas::averageBmi(int gender) {
    return kAverageBmi[gender == kFemale ? 1 : 0];
}

double CalcFormulas::bmr(int gender, double heightCm, double weightKg, double age, double fatPcnt) {
    double kcal = 0;
    if (fatPcnt > 0)
        kcal = weightKg > 0 ? 370 + 21.6 * weightKg * (1 - fatPcnt / 100) : 0;
    else if (gender == kFemale)
        kcal = 655.0955 + 9.5634 * weightKg + 1.8496 * heightCm - 4.6756 * age;
    else
        kcal = 66.473 + 13.7516 * weightKg + 5.0033 * heightCm - 6.755 * age;
    return std::round(kcal);
}

double CalcFormulas::activityFactor(int level) {
    if (level < 0 || level >= kActivityLevels) level = 0;
    return kActivityFactors[static_cast<size_t>(level)];
}

std::optional<int> CalcFormulas::energyExpenditure(double bmr, int level) {
    if (bmr == 0) return std::nullopt;
    return static_cast<int>(std::round(bmr * activityFactor(level)));
}

int CalcFormulas::estimatedMaxHr(std::int64_t age) {
    if (age == 0) return 0;
    return static_cast<int>(std::trunc(205.8 - 0.685 * static_cast<double>(age)));
}

double CalcFormulas::zoneLowPcnt(int zone) {
    return kZonePcnts[static_cast<size_t>(zone >= 0 && zone < kHrZones ? zone : 0)];
}

double CalcFormulas::zoneHighPcnt(int zone) {
    return kZonePcnts[static_cast<size_t>(zone >= 0 && zone < kHrZones ? zone : 0) + 1];
}

std::optional<int> CalcFormulas::hrAtPcnt(int rest, int max, double pcnt) {
    if (rest == 0 || max == 0) return std::nullopt;
    return static_cast<int>(std::round(pcnt * (max - rest) / 100)) + rest;
}

std::optional<double> CalcFormulas::oneRepMax(double weight, int reps) {
    const double divisor = kOrmBase - kOrmPerRep * reps;
    if (divisor <= 0) return std::nullopt;
    return std::round(weight / divisor * 100) / 100;
}

double CalcFormulas::weightForReps(double orm, int reps) {
    return orm * (kOrmBase - kOrmPerRep * reps);
}
