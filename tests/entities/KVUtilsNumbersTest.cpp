/*
 * Checks the numeric helpers of KVUtils and the cubic spline code against values worked out by
 * hand. Most tests run a small table through one function. The spline tests go through
 * csplInterpolateX, which answers with an optional, and call spline and splint directly where the
 * second derivatives or the logged message matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/entities/CubicSpline.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/LogCapture.h"

namespace {

TEST(KVUtilsNumbers, CountsDecimalPlaces) {
    // Places beyond the sixth don't count: 3.0000004 and 1e-9 round to whole numbers and give 0,
    // and 1/3 stops at 6.
    const std::pair<double, int> cases[] = {{3.0, 0},     {3.0000004, 0}, {2.5, 1},  {0.125, 3},
                                            {1.0 / 3, 6}, {-0.25, 2},     {1e-9, 0}, {12.34, 2}};
    for (auto [v, n] : cases) EXPECT_EQ(KVUtils::countDecPlaces(v), n) << v;
}

TEST(KVUtilsNumbers, IndexOfIntAndAverage) {
    const std::int32_t values[] = {4, 7, 7};
    EXPECT_EQ(KVUtils::getIndOfInt(7, values), 1);
    EXPECT_EQ(KVUtils::getIndOfInt(5, values), -1);
    EXPECT_EQ(KVUtils::getIndOfInt(4, {}), -1);
    // A zero counts as a missing value, so 0 and 3 average to 3, not 1.5.
    EXPECT_EQ(KVUtils::doubleNot0Avg(0, 0), 0);
    EXPECT_EQ(KVUtils::doubleNot0Avg(0, 3), 3);
    EXPECT_EQ(KVUtils::doubleNot0Avg(3, 0), 3);
    EXPECT_EQ(KVUtils::doubleNot0Avg(2, 4), 3);
}

TEST(KVUtilsNumbers, LineThroughPointsAndVectorDirection) {
    // The result packs the slope into x and the intercept into y: (7 - 3) / (3 - 1) = 2, then 3 -
    // 2 * 1 = 1.
    gfx::Point line = KVUtils::solveLinearEqForPoint1({1, 3}, {3, 7});
    EXPECT_EQ(line, (gfx::Point{2, 1}));
    struct Case {
        double dx, dy, magnitude, direction;
    };
    // Directions are degrees from 0 up to 360, so (1, -1) gives 315 and not -45. The zero vector
    // gives 270, so only its magnitude tells it from a real direction.
    const Case cases[] = {{-1, 0, 1, 180},
                          {0, 0, 0, 270},
                          {0, 2, 2, 90},
                          {1, 1, std::sqrt(2), 45},
                          {1, -1, std::sqrt(2), 315},
                          {-1, -1, std::sqrt(2), 225},
                          {3, 0, 3, 0}};
    for (const auto& c : cases) {
        VectorMagDir v = KVUtils::vectorMagDirFromComponents(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(v.magnitude, c.magnitude);
        EXPECT_NEAR(v.direction, c.direction, 1e-9) << c.dx << "," << c.dy;
    }
}

TEST(KVUtilsSpline, PassesThroughKnotsAndFollowsLines) {
    const std::vector<float> xs = {1, 2, 4, 7}, ys = {3, -1, 2, 10};
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(*KVUtils::csplInterpolateX(xs[i], xs, ys), ys[i], 1e-5);
    const std::vector<float> lx = {0, 1, 3}, ly = {1, 3, 7};  // y = 2x + 1
    for (float x : {0.f, 0.5f, 1.7f, 2.9f, 3.f})
        EXPECT_NEAR(*KVUtils::csplInterpolateX(x, lx, ly), 2 * x + 1, 1e-5) << x;
}

TEST(KVUtilsSpline, NaturalEndsHaveNoCurvature) {
    const std::vector<float> xs = {0, 1, 2, 3}, ys = {0, 1, 0, 1};
    std::vector<float> y2(4);
    ASSERT_TRUE(spline(xs, ys, 3e30f, 3e30f, y2));
    EXPECT_EQ(y2.front(), 0.f);
    EXPECT_EQ(y2.back(), 0.f);
    // 4 M1 + M2 = -12 and M1 + 4 M2 = 12 for this zigzag.
    EXPECT_NEAR(y2[1], -4.f, 1e-5);
    EXPECT_NEAR(y2[2], 4.f, 1e-5);
}

TEST(KVUtilsSpline, FailsOnTooFewOrEqualKnots) {
    fnd::LogCapture log;
    const std::vector<float> one = {1};
    EXPECT_EQ(KVUtils::csplInterpolateX(1, one, one), std::nullopt);
    EXPECT_EQ(KVUtils::csplInterpolateX(1, {}, {}), std::nullopt);
    const std::vector<float> xs = {0, 1, 1, 2}, ys = {0, 1, 2, 3};
    EXPECT_EQ(KVUtils::csplInterpolateX(1.5f, xs, ys), std::nullopt);
    // The last two knots coincide, so x = 2 falls in an interval of width zero, which splint must
    // refuse instead of dividing by it.
    const std::vector<float> ex = {0, 1, 1}, ey = {0, 1, 2}, ey2 = {0, 0, 0};
    float r = 0;
    EXPECT_FALSE(splint(ex, ey, ey2, &r, 2.0f));
    EXPECT_TRUE(log.contains("Bad xa input to function splint()"));
}

}  // namespace
