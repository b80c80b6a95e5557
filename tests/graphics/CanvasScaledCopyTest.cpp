#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Image.h"

namespace {

// A window-sized picture at three pixels a point, as the window's background is made, with
// detail in every pixel so that any difference of resampling shows.
std::shared_ptr<gfx::Image> detailedPicture(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            row[x] = 0xff000000u | ((x * 7 + y * 3) & 0xff) << 16 | ((x * y) & 0xff) << 8 |
                     ((x ^ y) & 0xff);
    }
    cairo_surface_mark_dirty(surface);
    return std::make_shared<gfx::Image>(surface, 3);
}

// The picture resampled in place, as cairo draws it without a kept copy.
std::shared_ptr<gfx::Image> resampledInPlace(const gfx::Image& picture, gfx::Size size,
                                             double scale, bool repeat) {
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                   static_cast<int>(size.height * scale));
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, scale, scale);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(picture.surface());
    cairo_matrix_t m;
    if (repeat) {
        cairo_matrix_init_scale(&m, picture.scale(), picture.scale());
    } else {
        cairo_matrix_init_scale(&m, picture.pixelWidth() / size.width,
                                picture.pixelHeight() / size.height);
    }
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    return std::make_shared<gfx::Image>(target, scale);
}

int differing(const gfx::Image& a, const gfx::Image& b) {
    int n = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

}  // namespace

// A large picture drawn again and again at the same size (the window's background at two
// pixels a point) is resampled once and kept: the pixels are those resampling gives each time.
TEST(CanvasScaledCopy, APictureDrawnFromItsKeptCopyHasThePixelsOfResampling) {
    const gfx::Size size{160, 120};
    const auto picture = detailedPicture(480, 360);
    const auto expected = resampledInPlace(*picture, size, 2, false);
    // Resampled in place, then copied, then drawn from the copy.
    for (int round = 0; round < 3; ++round) {
        gfx::Canvas canvas(size, 2);
        canvas.drawImage(*picture, {{0, 0}, size});
        EXPECT_EQ(differing(*canvas.makeImage(), *expected), 0) << "round " << round;
    }
}

TEST(CanvasScaledCopy, APatternColourFromItsKeptCopyHasThePixelsOfResampling) {
    const gfx::Size size{160, 120};
    const auto picture = detailedPicture(480, 360);
    const auto expected = resampledInPlace(*picture, size, 2, true);
    for (int round = 0; round < 3; ++round) {
        gfx::Canvas canvas(size, 2);
        canvas.setFillColor(gfx::Color::withPattern(picture));
        canvas.fillRect({{0, 0}, size});
        EXPECT_EQ(differing(*canvas.makeImage(), *expected), 0) << "round " << round;
    }
}
