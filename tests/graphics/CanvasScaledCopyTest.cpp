#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The picture resampled in place over the size, as cairo draws it without a kept copy.
std::shared_ptr<gfx::Image> resampledInPlace(const gfx::Image& picture, gfx::Size size,
                                             double scale) {
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                   static_cast<int>(size.height * scale));
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, scale, scale);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(picture.surface());
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, picture.pixelWidth() / size.width,
                            picture.pixelHeight() / size.height);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    return std::make_shared<gfx::Image>(target, scale);
}

// A small picture whose pixels are all see-through to some degree, with detail in each, as a
// panel's stretchable picture (premultiplied: no colour above its alpha); with `evenMiddle`, the
// pixels around its middle one alike.
std::shared_ptr<gfx::Image> seeThroughPicture(int width, int height, bool evenMiddle = false) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = 96 + (x * 5 + y * 11) % 150;
            row[x] = a << 24 | ((x * 37) % (a + 1)) << 16 | ((y * 53) % (a + 1)) << 8 |
                     ((x * y) % (a + 1));
            if (evenMiddle && std::abs(x - width / 2) <= 1 && std::abs(y - height / 2) <= 1)
                row[x] = 0xa0304050u;
        }
    }
    cairo_surface_mark_dirty(surface);
    return std::make_shared<gfx::Image>(surface, 1);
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
    const auto expected = resampledInPlace(*picture, size, 2);
    // Resampled in place, then copied, then drawn from the copy.
    for (int round = 0; round < 3; ++round) {
        gfx::Canvas canvas(size, 2);
        canvas.drawImage(*picture, {{0, 0}, size});
        EXPECT_EQ(differing(*canvas.makeImage(), *expected), 0) << "round " << round;
    }
}

// A pattern colour of the picture repeats the picture's own kept copy: the screens' background
// and the window's photo beneath them are one copy, not two.
TEST(CanvasScaledCopy, APatternColourRepeatsThePicturesKeptCopy) {
    const gfx::Size size{160, 120};
    const auto picture = detailedPicture(480, 360);
    const auto expected = resampledInPlace(*picture, size, 2);
    for (int round = 0; round < 3; ++round) {
        gfx::Canvas canvas(size, 2);
        canvas.setFillColor(gfx::Color::withPattern(picture));
        canvas.fillRect({{0, 0}, size});
        EXPECT_EQ(differing(*canvas.makeImage(), *expected), 0) << "round " << round;
    }
}

namespace {

// The largest difference of a channel between two pictures of the same size.
int mostDifferent(const gfx::Image& a, const gfx::Image& b) {
    int most = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const gfx::Color p = a.pixel(x, y), q = b.pixel(x, y);
            for (const double d :
                 {p.red - q.red, p.green - q.green, p.blue - q.blue, p.alpha - q.alpha})
                most = std::max(most, static_cast<int>(std::lround(std::abs(d) * 255)));
        }
    }
    return most;
}

// The panel drawn over the background as cairo draws it without kept copies.
std::shared_ptr<gfx::Image> panelInPlace(const gfx::Image& background, const gfx::Image& panel,
                                         gfx::Size size, const gfx::Rect& box) {
    cairo_surface_t* target = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * 2), static_cast<int>(size.height * 2));
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, resampledInPlace(background, size, 2)->surface(), 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, 2, 2);
    // The nine parts: the caps at their size, the middle column and row stretched.
    const double cap = 16, w = panel.size().width, h = panel.size().height;
    const double xs[] = {0, cap, cap + 1, w}, ys[] = {0, cap, cap + 1, h};
    const double xd[] = {0, cap, box.width - (w - cap - 1), box.width};
    const double yd[] = {0, cap, box.height - (h - cap - 1), box.height};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            cairo_save(cr);
            cairo_rectangle(cr, box.x + xd[c], box.y + yd[r], xd[c + 1] - xd[c], yd[r + 1] - yd[r]);
            cairo_clip(cr);
            cairo_translate(cr, box.x + xd[c], box.y + yd[r]);
            cairo_scale(cr, (xd[c + 1] - xd[c]) / (xs[c + 1] - xs[c]),
                        (yd[r + 1] - yd[r]) / (ys[r + 1] - ys[r]));
            cairo_set_source_surface(cr, panel.surface(), -xs[c], -ys[r]);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    return std::make_shared<gfx::Image>(target, 2);
}

}  // namespace

// A stretchable picture's stretched parts (a panel's middle and edges, drawn at two pixels a
// point over what lies under it) are resampled once, each kept as a copy: every draw of the
// panel has the same pixels (a screen drawn again is the picture it was), within a step of the
// filter's weights of those resampled in place, wherever the panel stands and whatever its size.
// A panel's middle pixel alike with those around it (as the application's panels are) paints
// that colour over the middle, which is the same.
TEST(CanvasScaledCopy, AStretchablePicturesPartsFromTheirKeptCopiesAreTheSameAtEveryDraw) {
    const gfx::Size size{400, 600};
    const auto background = detailedPicture(1200, 1800);
    for (const bool evenMiddle : {false, true}) {
        const auto picture = seeThroughPicture(33, 33, evenMiddle);
        const auto panel = picture->stretchable(16, 16);
        for (const gfx::Rect box : {gfx::Rect{40, 128, 200, 358}, gfx::Rect{230, 298, 134, 204},
                                    gfx::Rect{7, 3, 368, 100.5}}) {
            std::shared_ptr<gfx::Image> first;
            for (int round = 0; round < 3; ++round) {
                gfx::Canvas canvas(size, 2);
                canvas.drawImage(*background, {{0, 0}, size});
                canvas.drawImage(*panel, box);
                auto image = canvas.makeImage();
                if (round == 0) {
                    first = image;
                    EXPECT_LE(
                        mostDifferent(*image, *panelInPlace(*background, *picture, size, box)), 3)
                        << "at " << box.x << ", " << box.y;
                } else {
                    EXPECT_EQ(differing(*image, *first), 0)
                        << "round " << round << " at " << box.x << ", " << box.y;
                }
            }
        }
    }
}
