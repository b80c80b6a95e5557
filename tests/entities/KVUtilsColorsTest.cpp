/*
 * Checks colour parsing, conversion back to a number, and image tinting. Hex text becomes a
 * colour, with a logged message and black for a length that cannot be read. The image tests draw a
 * tiny picture and compare single pixels.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/graphics/Image.h"

namespace {

TEST(KVUtilsColors, ReadsHexForms) {
    struct Case {
        const char* text;
        gfx::Color color;
    };
    // With 4 or 8 digits the alpha comes first. Short forms double each digit, so the 8 in "#8F00"
    // reads as 0x88, or 136. Digits outside hex give 0 for their component.
    const Case cases[] = {
        {"#f00", gfx::Color::rgb(1, 0, 0)},
        {"80FF0000", gfx::Color::rgb(1, 0, 0, 128 / 255.0)},
        {"#8F00", gfx::Color::rgb(1, 0, 0, 136 / 255.0)},
        {"#336699", gfx::Color::rgb(0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0)},
        {"gg0000", gfx::Color::rgb(0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(KVUtils::colorWithHexString(c.text), c.color) << c.text;
}

TEST(KVUtilsColors, BadHexGivesBlackAndLogs) {
    for (const char* bad : {"", "#12345", "1234567890"}) {
        // A fresh capture in each pass makes every bad text log its own message.
        fnd::LogCapture log;
        EXPECT_EQ(KVUtils::colorWithHexString(bad), gfx::Color::black());
        EXPECT_TRUE(log.contains("is invalid")) << bad;
    }
}

TEST(KVUtilsColors, RgbHexLimitsAndRounds) {
    EXPECT_EQ(KVUtils::clrToRgbHex(gfx::Color::white()), 0xFFFFFFu);
    // Components are limited to 0 to 1 first, and alpha is dropped.
    EXPECT_EQ(KVUtils::clrToRgbHex(gfx::Color::rgb(1.2, -0.1, 0, 0.3)), 0xFF0000u);
    // 0.5 * 255 is 127.5, which rounds up to 0x80.
    EXPECT_EQ(KVUtils::clrToRgbHex(gfx::Color::grey(0.5)), 0x808080u);
    EXPECT_EQ(KVUtils::clrToRgbHex(gfx::Color::withPattern(gfx::Image::blank(1, 1))), 0u);
    EXPECT_EQ(KVUtils::colorComponentFrom("ABCDEF", 2, 2), 0xCD / 255.0);
}

// Two pixels: opaque white, then transparent.
std::shared_ptr<gfx::Image> whiteThenClear() {
    auto image = gfx::Image::blank(2, 1, 2);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    return image;
}

TEST(KVUtilsImages, TintsOnlyOpaqueParts) {
    auto image = whiteThenClear();
    // Mode 1 multiplies, so white times red gives red; with mode 0 below, white stays white.
    auto multiplied = KVUtils::colorizeImage(*image, gfx::Color::rgb(1, 0, 0), 1);
    EXPECT_EQ(multiplied->scale(), 2);
    EXPECT_EQ(multiplied->pixel(0, 0), gfx::Color::rgb(1, 0, 0));
    EXPECT_TRUE(multiplied->pixel(1, 0).isClear());
    auto normal = KVUtils::colorizeImage(*image, gfx::Color::rgb(1, 0, 0), 0);
    EXPECT_EQ(normal->pixel(0, 0), gfx::Color::white());
}

TEST(KVUtilsImages, OnePointOfColour) {
    auto image = KVUtils::imageWithColor(gfx::Color::rgb(0, 0, 1));
    EXPECT_EQ(image->size(), (gfx::Size{1, 1}));
    EXPECT_EQ(image->pixel(0, 0), gfx::Color::rgb(0, 0, 1));
}

}  // namespace
