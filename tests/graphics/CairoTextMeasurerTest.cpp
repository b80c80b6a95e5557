#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "Platform/graphics/CairoText.h"
#include "Platform/graphics/CairoTextMeasurer.h"

// Texts are measured in points and drawn at two or three pixels a point: a line must take the
// room it was measured to take, or a wrapped label loses its last letters. Japanese is drawn by
// the fallback family, German and Russian by the main one; a line mixing them is drawn in runs.
TEST(CairoTextMeasurer, ATextTakesTheRoomItWasMeasuredToTakeAtEveryScale) {
    const gfx::CairoTextMeasurer measurer;
    for (const std::string text : {"Tippen Sie auf heute und erfassen Sie jeden Satz.",
                                   "Упражнения", "ベンチプレス 62,5 kg × 10 回"}) {
        for (const gfx::Font& font : {gfx::Font::system(17), gfx::Font::boldSystem(13)}) {
            for (const double scale : {2.0, 3.0}) {
                cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
                cairo_t* cr = cairo_create(surface);
                cairo_scale(cr, scale, scale);
                cairo_move_to(cr, 0, 0);
                gfx::showCairoText(cr, text, font);
                double x = 0, y = 0;
                cairo_get_current_point(cr, &x, &y);
                EXPECT_NEAR(x, measurer.width(text, font), 0.01)
                    << text << " " << font.size << " pt at " << scale;
                cairo_destroy(cr);
                cairo_surface_destroy(surface);
            }
        }
    }
}

// A Japanese character is as wide as its glyph, a full square, not the main family's empty box.
TEST(CairoTextMeasurer, JapaneseCharactersTakeTheirGlyphsFullWidth) {
    const gfx::CairoTextMeasurer measurer;
    EXPECT_NEAR(measurer.width("日本語", gfx::Font::system(20)), 60, 0.5);
    EXPECT_NEAR(measurer.width("メモ", gfx::Font::boldSystem(10)), 20, 1);
}
