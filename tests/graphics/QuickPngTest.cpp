/*
 * Encodes pictures as PNG by the quick encoder, decodes them with the general image reader and
 * compares the pixels. The encoder is reached through a canvas, whole or by region, through a
 * cairo surface, and through raw rows of pixels, where the effort can be chosen. Tests that write
 * a surface's memory themselves flush it first and mark it dirty afterwards, as cairo requires,
 * and step from row to row by its stride.
 */
#include "Platform/graphics/QuickPng.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

using gfx::Color;

namespace {

// Each channel its own value, so a swapped pair shows.
const Color kOrange = Color::rgb(1, 0.5, 0.25);

// The alpha is given apart from the colour, and the alpha of `want` is not looked at: half
// see-through blue is expected as plain blue with 0.5, since pixels are read back with their
// colour not multiplied by alpha.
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
    // At scale 2 the colours meet at pixel 20; the blue pixel checked is the last of the last row,
    // so a picture cut short would show.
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
    // Regions are in pixels, and the colours meet at pixel 20. The first case covers columns 4 to
    // 11, all orange; the second covers 16 to 25, four orange and six blue, so it holds both
    // opaque and see-through pixels.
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
    // Columns 36 to 43 run past the picture's 40: such a region is refused, not cropped.
    EXPECT_FALSE(canvas.quickPngData(36, 0, 8, 4));
}

// Noise barely deflates: its bytes come out in many pieces, every one of which must arrive.
TEST(QuickPng, APictureThatDeflatesToManyTimesItsBufferDecodesWhole) {
    constexpr int kSide = 300;
    auto noise = gfx::Image::blank(kSide, kSide);
    cairo_surface_t* surface = noise->surface();
    cairo_surface_flush(surface);
    // A fixed seed gives the same noise on every run.
    std::uint32_t state = 12345;
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < kSide; ++x) {
            // The unsigned arithmetic wraps at 32 bits, which is part of the generator.
            state = state * 1664525 + 1013904223;
            // The shift binds before the "or": the upper 24 bits of the state become the colour,
            // leaving the alpha at 255. The low bits of such a generator repeat soonest and are
            // dropped.
            row[x] = 0xff000000 | state >> 8;
        }
    }
    cairo_surface_mark_dirty(surface);
    const auto png = gfx::QuickPng::ofRegion(surface, 0, 0, kSide, kSide);
    ASSERT_TRUE(png);
    // The 300 x 300 x 3 = 270000 bytes of colour are noise, so the file stays above 4 x 64 KiB =
    // 262144.
    EXPECT_GT(png->size(), 4 * 64 * 1024u);
    const auto back = gfx::Image::fromData(*png);
    ASSERT_TRUE(back);
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) differing += !(back->pixel(x, y) == noise->pixel(x, y));
    EXPECT_EQ(differing, 0);
}

// Both efforts are lossless on the kinds of picture a window shows: flat, a gradient under
// diagonal stripes as the theme's background has, noise, see-through, a single row or column,
// and pictures as large as a window, which are deflated in bands.
TEST(QuickPng, EachEffortDecodesToThePixelsEncoded) {
    struct Case {
        const char* name;
        int width, height;
        // A plain function pointer is enough because the lambdas below capture nothing.
        std::uint32_t (*argb)(int x, int y);
    };
    const Case cases[] = {
        {"flat", 40, 30, [](int, int) -> std::uint32_t { return 0xff336699; }},
        {"stripes over a gradient", 97, 64,
         [](int x, int y) -> std::uint32_t {
             // The largest value is 120 + 63 / 3 + 12 = 153, and 183 with the 30 added for blue,
             // so no channel spills into the next.
             const std::uint32_t v = 120 + y / 3 + ((x + y) % 24 < 8 ? 12 : 0);
             return 0xff000000 | v << 16 | (v + 10) << 8 | (v + 30);
         }},
        {"noise", 50, 50,
         [](int x, int y) -> std::uint32_t {
             // The 1 keeps the seed from being zero at (0, 0): the shifts and exclusive-ors below
             // would turn zero into zero. The noise depends on the place alone, so it is the same
             // for both efforts.
             std::uint32_t s = static_cast<std::uint32_t>(x * 7919 + y * 104729 + 1);
             s ^= s << 13, s ^= s >> 17, s ^= s << 5;
             return 0xff000000 | (s & 0xffffff);
         }},
        // Premultiplied: no channel above its alpha.
        {"see-through", 33, 20,
         [](int x, int y) -> std::uint32_t {
             // Alpha runs from 0 at (0, 0) to 255 at (31, 7) and wraps to 0 again at (32, 0), so
             // fully clear pixels are covered too.
             const std::uint32_t a = (x * 8 + y) & 0xff;
             return a << 24 | (a * x / 33) << 16 | (a / 2) << 8 | (a * y / 20);
         }},
        // Large enough to be deflated in bands on several threads, joined into one stream.
        {"a window of stripes over a gradient", 1200, 1000,
         [](int x, int y) -> std::uint32_t {
             const std::uint32_t v = 60 + y / 8 + ((x + 2 * y) % 176 < 40 ? 25 : 0);
             return 0xff000000 | v << 16 | (v + x / 16) << 8 | (v + 30);
         }},
        {"a window of noise and see-through", 700, 800,
         [](int x, int y) -> std::uint32_t {
             std::uint32_t s = static_cast<std::uint32_t>(x * 7919 + y * 104729 + 1);
             s ^= s << 13, s ^= s >> 17, s ^= s << 5;
             // The upper 400 rows are opaque and the rest is not, so opacity has to be judged over
             // the whole picture. The lowest bit set keeps these alphas between 1 and 255.
             const std::uint32_t a = y < 400 ? 0xff : (s >> 24) | 1;
             // Both factors, a byte over 255 and x over 700, are at most 1, which keeps red and
             // green within the alpha.
             return a << 24 | ((s & 0xff) * a / 255) << 16 | (x * a / 700) << 8;
         }},
        {"one row", 300, 1, [](int x, int) -> std::uint32_t { return 0xff000000 | x << 8; }},
        {"one column", 1, 300, [](int, int y) -> std::uint32_t { return 0xff000000 | y << 8; }},
    };
    for (const auto effort : {gfx::QuickPng::Effort::Fast, gfx::QuickPng::Effort::Compact}) {
        for (const auto& c : cases) {
            // Names the case and effort in any failure below, as all cases share the same checks.
            SCOPED_TRACE(std::string(c.name) +
                         (effort == gfx::QuickPng::Effort::Fast ? ", fast" : ", compact"));
            auto picture = gfx::Image::blank(c.width, c.height);
            cairo_surface_t* surface = picture->surface();
            cairo_surface_flush(surface);
            unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < c.height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
                for (int x = 0; x < c.width; ++x) row[x] = c.argb(x, y);
            }
            cairo_surface_mark_dirty(surface);
            const auto png = gfx::QuickPng::ofPixels(data, stride, 0, 0, c.width, c.height, effort);
            ASSERT_TRUE(png);
            const auto back = gfx::Image::fromData(*png);
            ASSERT_TRUE(back);
            // The sizes must agree before the loops read both pictures at the same places.
            ASSERT_EQ(back->pixelWidth(), c.width);
            ASSERT_EQ(back->pixelHeight(), c.height);
            int differing = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const Color want = picture->pixel(x, y), got = back->pixel(x, y);
                    // PNG stores colours not multiplied by alpha and cairo stores them multiplied,
                    // so see-through colours are rounded on the way: one step of 255 is allowed.
                    // Alpha is not converted, and half a step lets no difference pass.
                    differing += std::abs(want.red - got.red) > 1.5 / 255 ||
                                 std::abs(want.green - got.green) > 1.5 / 255 ||
                                 std::abs(want.blue - got.blue) > 1.5 / 255 ||
                                 std::abs(want.alpha - got.alpha) > 0.5 / 255;
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}
