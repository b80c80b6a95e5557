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

// A text read from a file made elsewhere may hold bytes that are no UTF-8: each ill-formed part
// takes the room of one replacement character, and the texts measured and drawn after it as much
// as before (cairo's context refuses all further work after one ill-formed text).
TEST(CairoTextMeasurer, BytesThatAreNoUtf8TakeAReplacementCharactersRoomAndSpoilNothing) {
    const gfx::CairoTextMeasurer measurer;
    const gfx::Font font = gfx::Font::system(17);
    const double day = measurer.width("Leg day", font);
    const double mark = measurer.width("\xEF\xBF\xBD", font);
    ASSERT_GT(day, 0);
    ASSERT_GT(mark, 0);
    struct Case {
        const char* text;
        int marks;
    };
    const Case cases[] = {
        {"Leg day\xFF", 1},     {"Leg day\xC0\xAF", 2},         {"Leg day\xED\xA0\x80", 3},
        {"Leg day\xE2\x82", 1}, {"Leg day\xF4\x90\x80\x80", 4}, {"Leg day\x80", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marks);
        EXPECT_NEAR(measurer.width(c.text, font), day + c.marks * mark, 0.01);
        EXPECT_NEAR(measurer.width("Leg day", font), day, 0.01);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    gfx::showCairoText(cr, "Leg day\xFF", font);
    gfx::showCairoText(cr, "Leg day", font);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    EXPECT_NEAR(x, 2 * day + mark, 0.01);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
