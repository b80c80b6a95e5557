#include "Platform/graphics/Image.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "Platform/foundation/LogCapture.h"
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

// The bytes with a big-endian 16-bit value written at `at`.
std::string withBigEndian(std::string bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
    return bytes;
}

std::string withLittleEndian(std::string bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
    return bytes;
}

// A JPEG whose frame header declares another size than its coded data holds.
std::string jpegDeclaring(int width, int height, bool progressive) {
    auto image = halfRedHalfBlue();
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, cairo_image_surface_get_data(image->surface()), 16,
                cairo_image_surface_get_stride(image->surface()), 16, TJPF_BGRX, &jpeg, &size,
                TJSAMP_420, 90, progressive ? TJFLAG_PROGRESSIVE : 0);
    std::string bytes(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(tj);
    const auto frame = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (frame == std::string::npos) return {};
    return withBigEndian(withBigEndian(bytes, frame + 5, height), frame + 7, width);
}

// A 1 x 1 GIF of one red frame, with its screen's and its frame's size as given.
std::string gifDeclaring(int screen, int frame) {
    std::string gif = "GIF89a";
    gif += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);
    gif += std::string("\xff\x00\x00\x00\x00\xff", 6);
    gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    gif += ";";
    gif = withLittleEndian(withLittleEndian(gif, 6, screen), 8, screen);
    return withLittleEndian(withLittleEndian(gif, 24, frame), 26, frame);
}

}  // namespace

// A camera's photo, or a picture bomb a few bytes long, is drawn at most at the budget: a JPEG is
// reduced while it is decoded.
TEST(Image, AJpegAboveThePixelBudgetIsReducedWhileDecoded) {
    gfx::Canvas canvas({4096, 3072});
    canvas.setFillColor(Color::rgb(1, 0, 0));
    canvas.fillRect({0, 0, 4096, 3072});
    const auto jpeg = canvas.makeImage()->jpegData(0.5);
    ASSERT_TRUE(jpeg);
    const auto decoded = Image::fromData(*jpeg, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 2048);
    EXPECT_EQ(decoded->pixelHeight(), 1536);
    EXPECT_GT(decoded->pixel(1000, 700).red, 0.9);
}

TEST(Image, PicturesDeclaringMoreThanTheBudgetAreRefusedBeforeDecoding) {
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        // An eighth of it is still above the budget.
        {"JPEG 30000 x 30000", jpegDeclaring(30000, 30000, false)},
        // A progressive JPEG holds every coefficient of the whole picture while decoding.
        {"progressive JPEG 5000 x 4000", jpegDeclaring(5000, 4000, true)},
        {"PNG 4200 x 4200", *Image::blank(4200, 4200)->pngData()},
        {"GIF screen 5000 x 5000", gifDeclaring(5000, 1)},
        {"GIF frame 5000 x 5000", gifDeclaring(1, 5000)},
    };
    for (const auto& c : refused) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        EXPECT_FALSE(Image::fromData(c.bytes)) << c.what;
    }
    // Within the budget the same pictures are taken.
    EXPECT_TRUE(Image::fromData(jpegDeclaring(16, 16, true)));
    EXPECT_TRUE(Image::fromData(*Image::blank(2000, 3000)->pngData()));
    const auto gif = Image::fromData(gifDeclaring(1, 1));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->pixel(0, 0).red, 1);
}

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

// The pixels come from the file when first asked for, once for the picture and its stretchable
// copies alike.
TEST(Image, APngFileDecodedWhenDrawnHasItsSizeAtOnceAndItsPixelsAfter) {
    kvtest::TempDir dir;
    const auto path = (dir / "a.png").string();
    ASSERT_TRUE(halfRedHalfBlue()->writePng(path));
    const auto image = Image::fromFileWhenDrawn(path, 2);
    ASSERT_TRUE(image);
    const auto stretched = image->stretchable(3, 4);
    EXPECT_FALSE(image->isDecoded());
    EXPECT_FALSE(stretched->isDecoded());
    EXPECT_EQ(image->size(), (gfx::Size{8, 8}));
    EXPECT_EQ(stretched->pixelHeight(), 16);

    gfx::Canvas canvas({8, 8}, 2);
    canvas.drawImage(*stretched, {0, 0, 8, 8});
    EXPECT_TRUE(image->isDecoded());
    EXPECT_EQ(stretched->surface(), image->surface());
    EXPECT_EQ(canvas.makeImage()->pngData(), Image::fromFile(path, 2)->pngData());
}

// Only a PNG with a plausible header waits; anything else is decoded, or refused, at once.
TEST(Image, AFileDecodedWhenDrawnThatIsNoSoundPngIsTakenAsFromFileTakesIt) {
    kvtest::TempDir dir;
    const auto png = *halfRedHalfBlue()->pngData();
    const struct {
        const char* what;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"JPEG", *halfRedHalfBlue()->jpegData(0.9), true},
        {"PNG 4200 x 4200", *Image::blank(4200, 4200)->pngData(), false},
        {"PNG 40000 x 1", withBigEndian(withBigEndian(png, 16, 0), 18, 40000), false},
        {"PNG 0 x 16", withBigEndian(withBigEndian(png, 16, 0), 18, 0), false},
        {"header alone", png.substr(0, 20), false},
        {"no picture", "not a picture at all", false},
    };
    for (const auto& c : cases) {
        const auto path = dir / "p";
        std::ofstream(path, std::ios::binary) << c.bytes;
        const auto image = Image::fromFileWhenDrawn(path.string());
        EXPECT_EQ(image != nullptr, c.taken) << c.what;
        if (image) EXPECT_TRUE(image->isDecoded()) << c.what;
    }
    EXPECT_FALSE(Image::fromFileWhenDrawn((dir / "missing.png").string()));
}

// A PNG whose body is broken past its header draws nothing at its declared size and says why,
// instead of the window losing a control's picture halfway through a screen.
TEST(Image, APngFileBrokenPastItsHeaderDrawsTransparentAtItsDeclaredSize) {
    kvtest::TempDir dir;
    const auto path = (dir / "broken.png").string();
    std::ofstream(path, std::ios::binary) << halfRedHalfBlue()->pngData()->substr(0, 40);
    const auto image = Image::fromFileWhenDrawn(path);
    ASSERT_TRUE(image);
    fnd::LogCapture log;
    EXPECT_EQ(image->pixel(3, 3), Color::clear());
    EXPECT_EQ(image->pixelWidth(), cairo_image_surface_get_width(image->surface()));
    EXPECT_TRUE(log.contains("broken.png cannot be decoded"));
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
