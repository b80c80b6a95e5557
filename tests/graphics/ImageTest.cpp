#include "Platform/graphics/Image.h"

#include <gtest/gtest.h>

#include "Platform/graphics/Canvas.h"
#include "tests/support/TempDir.h"

using gfx::Color;
using gfx::Image;

namespace {

std::shared_ptr<Image> halfRedHalfBlue() {
    gfx::Canvas canvas({16, 16});
    canvas.setFillColor(Color::rgb(1, 0, 0));
    canvas.fillRect({0, 0, 8, 16});
    canvas.setFillColor(Color::rgb(0, 0, 1));
    canvas.fillRect({8, 0, 8, 16});
    return canvas.makeImage();
}

}  // namespace

TEST(Image, PngRoundTripKeepsPixels) {
    kvtest::TempDir dir;
    auto path = (dir / "a.png").string();
    ASSERT_TRUE(halfRedHalfBlue()->writePng(path));
    auto back = Image::fromFile(path, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (gfx::Size{8, 8}));
    EXPECT_EQ(back->pixel(2, 2).red, 1);
    EXPECT_EQ(back->pixel(12, 2).blue, 1);
}

TEST(Image, JpegRoundTripIsCloseAndQualityChangesSize) {
    auto image = halfRedHalfBlue();
    auto best = image->jpegData(1.0);
    auto worst = image->jpegData(0.1);
    ASSERT_TRUE(best && worst);
    EXPECT_LT(worst->size(), best->size());
    auto back = Image::fromData(*best);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 16);
    EXPECT_GT(back->pixel(2, 8).red, 0.9);
    EXPECT_GT(back->pixel(13, 8).blue, 0.9);
}

TEST(Image, RejectsBytesThatAreNoPicture) {
    EXPECT_FALSE(Image::fromData(""));
    EXPECT_FALSE(Image::fromData("not a picture at all"));
    EXPECT_FALSE(Image::fromData(std::string("\x89PNG\r\n\x1a\n broken", 16)));
    EXPECT_FALSE(Image::fromData(std::string("\xFF\xD8\xFF\xE0 broken", 11)));
    EXPECT_FALSE(Image::fromFile("/nonexistent/picture.png"));
}
