#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "Platform/graphics/CairoFont.h"
#include "Platform/graphics/CairoTextMeasurer.h"

// Texts are measured in points and drawn at two or three pixels a point: a line must take the
// room it was measured to take, or a wrapped label loses its last letters.
TEST(CairoTextMeasurer, ATextTakesTheRoomItWasMeasuredToTakeAtEveryScale) {
    const gfx::CairoTextMeasurer measurer;
    const std::string text = "Tippen Sie auf heute und erfassen Sie jeden Satz.";
    for (const gfx::Font& font : {gfx::Font::system(17), gfx::Font::boldSystem(13)}) {
        for (const double scale : {2.0, 3.0}) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t* cr = cairo_create(surface);
            cairo_scale(cr, scale, scale);
            gfx::selectCairoFont(cr, font);
            cairo_text_extents_t drawn;
            cairo_text_extents(cr, text.c_str(), &drawn);
            EXPECT_NEAR(drawn.x_advance, measurer.width(text, font), 0.01)
                << font.size << " pt at " << scale;
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    }
}
