/*
 * Turns body measurements into fitness figures through static functions that keep no state, so
 * calls may come in any order. The body-fat paths first work out a body density and then turn it
 * into a percentage held to 0 to 100. Daily energy and heart-rate zones build on earlier results:
 * a caller passes the metabolic rate or the maximum rate back in. Missing inputs mostly show up as
 * 0 or an empty optional, which callers have to tell apart from a real result.
 */
#include "Classes/calc/CalcFormulas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Classes/entities/OneRepMax.h"

namespace {

constexpr std::array<double, 2> kAverageBmi{25.9, 24.9};
// Zone edges, one more than there are zones: zone i runs from entry i to entry i + 1, so
// neighbouring zones share an edge.
constexpr std::array<double, CalcFormulas::kHrZones + 1> kZonePcnts{50, 60, 70, 80, 90, 100};
constexpr std::array<double, CalcFormulas::kActivityLevels> kActivityFactors{1.2, 1.375, 1.55,
                                                                             1.725, 1.9};

}  // namespace

double CalcFormulas::weightKg(int units, double weight) {
    return units == kMetric ? weight : weight * kKgPerLb;
}

// Takes metres, while `bmr` takes centimetres: 80 kg at 1.8 m gives 80 / 3.24, about 24.7.
double CalcFormulas::bmi(double heightM, double weightKg) {
    return heightM == 0 ? 0 : weightKg / (heightM * heightM);
}

double CalcFormulas::averageBmi(int gender) {
    return kAverageBmi[gender == kFemale ? 1 : 0];
}

// A fat percentage above 0 decides the equation, and gender, height and age then play no part. For
// 80 kg at 20 % this is 370 + 21.6 × 64 = 1752.4, so 1752. Without it, a male of 180 cm, 80 kg and
// 30 years gets 1864.545, so 1865.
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
    // The bound check comes before the cast, since a negative level would become a huge index.
    if (level < 0 || level >= kActivityLevels) level = 0;
    return kActivityFactors[static_cast<size_t>(level)];
}

// A rate of 1865 at level 2 gives 1865 × 1.55 = 2890.75, so 2891.
std::optional<int> CalcFormulas::energyExpenditure(double bmr, int level) {
    if (bmr == 0) return std::nullopt;
    return static_cast<int>(std::round(bmr * activityFactor(level)));
}

int CalcFormulas::estimatedMaxHr(std::int64_t age) {
    if (age == 0) return 0;
    // Cut, not rounded: age 40 gives 178.4 and so 178.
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
    // Only the share of the reserve is rounded, as the rest rate is already whole: rest 72,
    // maximum 178 and 60 % give 63.6, so 64 + 72 = 136.
    return static_cast<int>(std::round(pcnt * (max - rest) / 100)) + rest;
}

std::optional<double> CalcFormulas::oneRepMax(double weight, int reps, int maxReps) {
    const auto orm = OneRepMax::estimateWithin(weight, reps, maxReps);
    if (!orm) return std::nullopt;
    // Scaling by 100 around the rounding keeps two decimals.
    return std::round(*orm * 100) / 100;
}

// A NaN passes through `std::clamp` unchanged, so callers that may hold one test for it first.
double CalcFormulas::clampPcnt(double pcnt) {
    return std::clamp(pcnt, 0.0, 100.0);
}

double CalcFormulas::siriPcnt(double density) {
    // A NaN density fails the comparison as well.
    if (!(density > 0.0001)) return 0;
    // A density of 1.05 gives 471.4 − 450, about 21.4 %.
    return clampPcnt(495 / density - 450);
}

double CalcFormulas::navyFatPcnt(int gender, double abdomen, double hips, double neck,
                                 double height) {
    // Stays 0 when an input is missing, which `siriPcnt` turns into 0 %. A male neck wider than
    // the abdomen makes the logarithm NaN and ends at 0 % too; equal girths give an infinite
    // density, whose −450 is clamped to 0.
    double density = 0;
    if (gender == kMale) {
        if (abdomen > 0 && neck > 0 && height > 0)
            density = 1.0324 - 0.19077 * std::log10(abdomen - neck) + 0.15456 * std::log10(height);
    } else if (abdomen > 0 && hips > 0 && neck > 0 && height > 0) {
        density =
            1.29579 - 0.35004 * std::log10(abdomen + hips - neck) + 0.221 * std::log10(height);
    }
    return siriPcnt(density);
}

double CalcFormulas::skinfoldPcnt(int method, int gender, double age, double sum) {
    struct DurninRow {
        double from, to, maleC, maleM, femaleC, femaleM;
    };
    static constexpr DurninRow kDurnin[] = {
        {0, 16, 1.1533, 0.0643, 1.1369, 0.0598},  {17, 19, 1.162, 0.063, 1.1549, 0.0678},
        {20, 29, 1.1631, 0.0632, 1.1599, 0.0717}, {30, 39, 1.1422, 0.0544, 1.1423, 0.0632},
        {40, 49, 1.162, 0.07, 1.1333, 0.0612},    {50, 999, 1.1715, 0.0779, 1.1339, 0.0645},
    };
    struct Coefficients {
        double a, b, c, e;
    };
    // By method 102, 103, 104, male then female.
    static constexpr Coefficients kJackson[3][2] = {
        {{1.10938, 0.0008267, 0.0000016, 0.0002574}, {1.0994921, 0.0009929, 0.0000023, 0.0001392}},
        {{0.29288, 0.0005, 0.15845, -5.76377}, {0.29669, 0.00043, 0.02963, 1.4072}},
        {{1.112, 0.00043499, 0.00000055, 0.00028826}, {1.097, 0.00046971, 0.00000056, 0.00012828}},
    };
    const bool male = gender == kMale;
    double density = 0;
    if (method == 101) {
        const DurninRow* row = nullptr;
        // Both band ends are inclusive and whole, so 19 and 20 fall in different rows while 19.5
        // matches none.
        for (const auto& r : kDurnin)
            if (r.from <= age && age <= r.to) {
                row = &r;
                break;
            }
        if (!row) return 0;
        density = male ? row->maleC - row->maleM * std::log10(sum)
                       : row->femaleC - row->femaleM * std::log10(sum);
    } else if (method >= 102 && method <= 104) {
        // The range test above keeps `method - 102` within the three rows.
        const auto& k = kJackson[method - 102][male ? 0 : 1];
        // This method's equation yields a percentage directly, so it must skip the density
        // conversion below. A male of 30 with a sum of 60 mm gets 17.57 − 1.8 + 4.75 − 5.76, about
        // 14.8 %.
        if (method == 103) return clampPcnt(k.a * sum - k.b * sum * sum + k.c * age + k.e);
        density = k.a - k.b * sum + k.c * sum * sum - k.e * age;
    } else {
        return 0;
    }
    return densityPcnt(density);
}

double CalcFormulas::densityPcnt(double density) {
    // Unlike `siriPcnt`, tiny positive densities go on to the division and end at 100 %.
    if (density == 0 || std::isnan(density)) return 0;
    return clampPcnt(495 / density - 450);
}

// 80 at 20 % gives 64 lean; the remaining 16 is the fat mass.
double CalcFormulas::leanMass(double weight, double pcnt) {
    return (100 - pcnt) * weight / 100;
}
