/*
 * Answers which body-fat percentages bound the norm categories for a gender and an age. Two fixed
 * percentile tables and two changeable sets of boundary rows feed one spline lookup, which is run
 * across the ages for a query and down the percentiles when the boundary rows are worked out
 * afresh. The boundary rows are shared by all callers, so initBounds changes what later queries
 * return.
 */
#include "Classes/calc/FatNorms.h"

#include <cmath>

#include "Classes/entities/KVUtils.h"

namespace {

using Row = FatNorms::Row;
// Row 0 holds the ages; rows 1 to 21 the percentiles 99, 95, 90, ..., 5, 1.
using PercentileTable = std::array<Row, 22>;

// Column 0 is the percentile and columns 1 to 6 follow the ages of row 0. Percentiles fall while
// fat rises down a column: at 25 the 99th is 4.2 and the 1st is 33.3.
constexpr PercentileTable kMale{{
    {0, 25, 35, 45, 55, 65, 75},
    {99, 4.2f, 7, 9.2f, 10.9f, 11.5f, 13.6f},
    {95, 6.3f, 9.9f, 12.8f, 14.4f, 15.5f, 15.2f},
    {90, 7.9f, 11.9f, 14.9f, 16.7f, 17.6f, 17.8f},
    {85, 9.2f, 13.3f, 16.3f, 18, 18.8f, 19.2f},
    {80, 10.5f, 14.5f, 17.4f, 19.1f, 19.7f, 20.4f},
    {75, 11.5f, 15.5f, 18.4f, 19.9f, 20.6f, 21.1f},
    {70, 12.7f, 16.5f, 19.1f, 20.7f, 21.3f, 21.6f},
    {65, 13.9f, 17.4f, 19.9f, 21.3f, 22, 22.5f},
    {60, 14.8f, 18.2f, 20.6f, 22.1f, 22.6f, 23.1f},
    {55, 15.8f, 19, 21.3f, 22.7f, 23.2f, 23.7f},
    {50, 16.6f, 19.7f, 21.9f, 23.2f, 23.7f, 24.1f},
    {45, 17.4f, 20.4f, 22.6f, 23.9f, 24.4f, 24.4f},
    {40, 18.6f, 21.3f, 23.4f, 24.6f, 25.2f, 24.8f},
    {35, 19.6f, 22.1f, 24.1f, 25.3f, 26, 25.4f},
    {30, 20.6f, 23, 24.8f, 26, 26.7f, 26},
    {25, 21.9f, 23.9f, 25.7f, 26.8f, 27.5f, 26.7f},
    {20, 23.1f, 24.9f, 26.6f, 27.8f, 28.4f, 27.6f},
    {15, 24.6f, 26.2f, 27.7f, 28.9f, 29.4f, 28.9f},
    {10, 26.3f, 27.8f, 29.2f, 30.3f, 30.9f, 30.4f},
    {5, 28.9f, 30.2f, 31.2f, 32.5f, 32.9f, 32.4f},
    {1, 33.3f, 34.3f, 35, 36.4f, 36.8f, 35.5f},
}};

constexpr PercentileTable kFemale{{
    {0, 25, 35, 45, 55, 65, 75},
    {99, 9.8f, 11, 12.6f, 14.6f, 13.9f, 14.6f},
    {95, 13.6f, 14, 15.6f, 17.2f, 17.7f, 16.6f},
    {90, 14.8f, 15.6f, 17.2f, 19.4f, 19.8f, 20.3f},
    {85, 15.8f, 16.6f, 18.6f, 20.9f, 21.4f, 23},
    {80, 16.5f, 17.4f, 19.8f, 22.5f, 23.2f, 24},
    {75, 17.3f, 18.2f, 20.8f, 23.8f, 24.8f, 25},
    {70, 18, 19.1f, 21.9f, 25.1f, 25.9f, 26.2f},
    {65, 18.7f, 20, 22.8f, 26, 27, 27.7f},
    {60, 19.4f, 20.8f, 23.8f, 27, 27.9f, 28.6f},
    {55, 20.1f, 21.7f, 24.8f, 27.9f, 28.7f, 29.7f},
    {50, 21, 22.6f, 25.6f, 28.8f, 29.8f, 30.4f},
    {45, 21.9f, 23.5f, 26.5f, 29.7f, 30.6f, 31.3f},
    {40, 22.7f, 24.6f, 27.6f, 30.4f, 31.3f, 31.8f},
    {35, 23.6f, 25.6f, 28.5f, 31.4f, 32.5f, 32.7f},
    {30, 24.5f, 26.7f, 29.6f, 32.5f, 33.3f, 33.9f},
    {25, 25.9f, 27.7f, 30.7f, 33.4f, 34.3f, 35.3f},
    {20, 27.1f, 29.1f, 31.9f, 34.5f, 35.4f, 36},
    {15, 28.9f, 30.9f, 33.5f, 35.6f, 36.2f, 37.4f},
    {10, 31.4f, 33, 35.4f, 36.7f, 37.3f, 38.2f},
    {5, 35.2f, 35.8f, 37.4f, 38.3f, 39, 39.3f},
    {1, 38.9f, 39.4f, 39.8f, 40.4f, 40.8f, 40.5f},
}};

// Not const, as initBounds overwrites the fat columns. Column 0 has to stay the percentile, since
// computedBoundaryRows looks each row up by it.
FatNorms::BoundaryRows maleBounds{{
    {87.5f, 8.5f, 12.6f, 15.6f, 17.4f, 18.2f, 18.6f},
    {72.5f, 12.1f, 16, 18.8f, 20.3f, 21, 21.3f},
    {47.5f, 17, 20, 22.2f, 23.5f, 24, 24.2f},
    {32.5f, 20, 22.5f, 24.4f, 25.6f, 26.4f, 25.7f},
    {7.5f, 27.3f, 28.7f, 29.9f, 31.1f, 31.6f, 31.2f},
}};

FatNorms::BoundaryRows femaleBounds{{
    {87.5f, 15.3f, 16.1f, 17.9f, 20.2f, 20.6f, 21.9f},
    {72.5f, 17.7f, 18.6f, 21.4f, 24.5f, 25.4f, 25.6f},
    {47.5f, 21.5f, 23, 26, 29.3f, 30.3f, 30.9f},
    {32.5f, 24, 26.2f, 29, 32, 32.9f, 33.3f},
    {7.5f, 33.1f, 34.2f, 36.3f, 37.4f, 38.1f, 38.7f},
}};

// Must split the genders just as boundsOf does. The value 2, which FatDayLogic uses for the
// profile's gender, would count as female here.
const PercentileTable& tableOf(int gender) {
    return gender == 0 ? kMale : kFemale;
}

FatNorms::BoundaryRows& boundsOf(int gender) {
    return gender == 0 ? maleBounds : femaleBounds;
}

// The fat % of the row at the age, through the six tabulated ages.
double atAge(const PercentileTable& table, const Row& row, double age) {
    // The first column is skipped in both rows, leaving six ages against six values.
    const std::span<const float> ages(table[0].data() + 1, FatNorms::kAges);
    const std::span<const float> values(row.data() + 1, FatNorms::kAges);
    // The ages rise strictly, so the spline always answers.
    return KVUtils::csplInterpolateX(static_cast<float>(age), ages, values).value_or(0);
}

}  // namespace

// A man of 25 falls on a tabulated age, so with the stored rows he gets 4.2 for the 99th
// percentile, then 8.5, 12.1, 17, 20 and 27.3 from the boundary rows and 33.3 from table row 21.
FatNormCooperBounds FatNorms::cooperBoundsForGender(int gender, double age) {
    const auto& table = tableOf(gender);
    const auto& bounds = boundsOf(gender);
    FatNormCooperBounds out;
    out.fatP99 = atAge(table, table[1], age);
    for (size_t k = 0; k < bounds.size(); ++k) out.fatBounds[k] = atAge(table, bounds[k], age);
    out.fatBounds[5] = atAge(table, table[21], age);
    return out;
}

const FatNorms::BoundaryRows& FatNorms::boundaryRows(int gender) {
    return boundsOf(gender);
}

FatNorms::BoundaryRows FatNorms::computedBoundaryRows(int gender) {
    const auto& table = tableOf(gender);
    BoundaryRows rows = boundsOf(gender);
    // The percentiles rising: rows 21 up to 1.
    std::array<float, 21> percentiles{};
    // The table is read from the bottom up because its percentiles fall and the spline is given
    // rising ones: i = 0 takes row 21 (1), i = 20 takes row 1 (99).
    for (size_t i = 0; i < percentiles.size(); ++i) percentiles[i] = table[21 - i][0];
    for (size_t column = 1; column <= kAges; ++column) {
        std::array<float, 21> fat{};
        for (size_t i = 0; i < fat.size(); ++i) fat[i] = table[21 - i][column];
        // Each boundary lies between two tabulated percentiles: for men of 25, 47.5 lies between
        // 16.6 at 50 and 17.4 at 45, near 17. A lookup without an answer leaves the stored value.
        for (auto& row : rows) {
            if (auto v = KVUtils::csplInterpolateX(row[0], percentiles, fat))
                row[column] = static_cast<float>(std::round(*v * 10) / 10);
        }
    }
    return rows;
}

void FatNorms::initBounds() {
    // Running this again gives the same rows, as only their percentiles are read. A reference
    // obtained from boundaryRows sees the new values.
    for (const int gender : {0, 1}) boundsOf(gender) = computedBoundaryRows(gender);
}
