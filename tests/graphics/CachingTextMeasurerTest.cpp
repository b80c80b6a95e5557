/*
 * Holds the caching measurer to the Cairo measurer it wraps: widths, line heights and ascents must
 * be exactly equal, with no tolerance, also for the empty text.
 */
#include "Platform/graphics/CachingTextMeasurer.h"

#include <gtest/gtest.h>

#include "Platform/graphics/CairoTextMeasurer.h"

TEST(CachingTextMeasurer, AnswersWhatTheFontFilesMeasure) {
    const gfx::CairoTextMeasurer cairo;
    const gfx::CachingTextMeasurer cached(cairo);
    const gfx::Font fonts[] = {gfx::Font::system(14), gfx::Font::boldSystem(14),
                               gfx::Font::italicSystem(14), gfx::Font::system(18)};
    const char* texts[] = {"", "Bench press", "Bench", "Жим лёжа", "ベンチプレス", "40 • 45 kg"};
    // The second round answers from what the first one kept.
    for (int round = 0; round < 2; ++round)
        for (const auto& font : fonts) {
            for (const char* text : texts)
                EXPECT_EQ(cached.width(text, font), cairo.width(text, font)) << text;
            EXPECT_EQ(cached.lineHeight(font), cairo.lineHeight(font));
            EXPECT_EQ(cached.ascent(font), cairo.ascent(font));
        }
    // Regular and bold of one size must differ, so a width kept by text and size alone would fail.
    EXPECT_NE(cached.width("Bench", fonts[0]), cached.width("Bench", fonts[1]));
}
