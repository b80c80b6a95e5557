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

// A part of the picture, as the display sends a changed rectangle: its own pixels, opaque or
// see-through, and nothing of the rest.
TEST(QuickPng, ARegionDecodesToThePixelsItCovers) {
    gfx::Canvas canvas({20, 10}, 2);
    canvas.setFillColor(kOrange);
    canvas.fillRect({0, 0, 10, 10});
    canvas.setFillColor(Color::rgb(0, 0, 1, 0.5));
    canvas.fillRect({10, 0, 10, 10});
    struct Case {
        int x, width;
        Color left, right;
        double rightAlpha;
    };
    const Case cases[] = {{4, 8, kOrange, kOrange, 1}, {16, 10, kOrange, Color::rgb(0, 0, 1), 0.5}};
    for (const auto& c : cases) {
        auto png = canvas.quickPngData(c.x, 6, c.width, 4);
        ASSERT_TRUE(png) << c.x;
        auto back = gfx::Image::fromData(*png);
        ASSERT_TRUE(back) << c.x;
        EXPECT_EQ(back->pixelWidth(), c.width);
        EXPECT_EQ(back->pixelHeight(), 4);
        expectPixel(back->pixel(0, 0), c.left, 1);
        expectPixel(back->pixel(c.width - 1, 3), c.right, c.rightAlpha);
    }
    EXPECT_FALSE(canvas.quickPngData(36, 0, 8, 4));
}
