#pragma once

#include <array>

// The body fat at the percentiles that bound the norm categories, for one age.
struct FatNormCooperBounds {
    double fatP99 = 0;
    // At the 87.5th, 72.5th, 47.5th, 32.5th, 7.5th and 1st percentiles: rising.
    std::array<double, 6> fatBounds{};
};

// Population norms of per cent body fat by sex and age (the Cooper Institute's percentiles),
// interpolated between the tabulated ages by a natural cubic spline and extrapolated beyond them.
class FatNorms {
  public:
    FatNorms() = delete;

    static constexpr int kAges = 6;
    // A row: the percentile, then the fat % at the ages 25, 35, 45, 55, 65 and 75.
    using Row = std::array<float, kAges + 1>;
    using BoundaryRows = std::array<Row, 5>;

    // Gender 0 male, any other value female.
    static FatNormCooperBounds cooperBoundsForGender(int gender, double age);

    // The boundary rows as stored, and as the percentile tables give them (each value rounded to
    // a tenth through a spline over the percentiles).
    static const BoundaryRows& boundaryRows(int gender);
    static BoundaryRows computedBoundaryRows(int gender);
    // Replaces the stored boundary rows with the computed ones.
    static void initBounds();
};
