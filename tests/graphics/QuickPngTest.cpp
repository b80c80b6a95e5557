#include "Platform/graphics/QuickPng.h"

#include <gtest/gtest.h>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

using gfx::Color;

namespace {

// Each channel its own value, so a swapped pair shows.
const Color kOrange = Color::rgb(1, 0.5, 0.25);

void expectPixel(const Color& got, const Color& want, double alpha) {
    EXPECT_NEAR(got.red, want.red, 0.01);
    EXPECT_NEAR(got.green, want.green, 0.01);
    EXPECT_NEAR(got.blue, want.blue, 0.01);
    EXPECT_NEAR(got.alpha, alpha, 0.01);
}

}  // namespace

TEST(QuickPng, AnOpaquePictureDecodesToTheSamePixels) {
    gfx::Canvas canvas({20, 10}, 2);
    canvas.setFillColor(kOrange);
    canvas.fillRect({0, 0, 10, 10});
    canvas.setFillColor(Color::rgb(0, 0, 1));
    canvas.fillRect({10, 0, 10, 10});
    auto png = canvas.quickPngData();
    ASSERT_TRUE(png);
    auto back = gfx::Image::fromData(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 40);
    EXPECT_EQ(back->pixelHeight(), 20);
    expectPixel(back->pixel(3, 5), kOrange, 1);
    expectPixel(back->pixel(39, 19), Color::rgb(0, 0, 1), 1);
}

// A picture with see-through pixels keeps them: it is encoded with its alpha instead.
TEST(QuickPng, APictureThatIsNotOpaqueKeepsItsAlpha) {
    gfx::Canvas canvas({10, 10});
    canvas.setFillColor(kOrange);
    canvas.fillRect({0, 0, 5, 10});
    auto png = canvas.quickPngData();
    ASSERT_TRUE(png);
    auto back = gfx::Image::fromData(*png);
    ASSERT_TRUE(back);
    expectPixel(back->pixel(2, 2), kOrange, 1);
    EXPECT_EQ(back->pixel(8, 2).alpha, 0);
}
