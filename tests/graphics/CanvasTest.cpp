/*
 * Draws small pictures on a canvas, makes an image of them and reads single pixels back. Places
 * handed to the canvas are in points and those asked of the image in pixels; the two agree where
 * no scale is given. An untouched canvas is clear, so the alpha of a pixel is often enough to tell
 * whether it was painted. Y grows downwards.
 */
#include "Platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/graphics/Image.h"

using gfx::Canvas;
using gfx::Color;
using gfx::Rect;

namespace {

// The default tolerance of 0.02 is about five steps of an 8-bit channel.
void expectColor(const Color& actual, const Color& expected, double tolerance = 0.02) {
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

}  // namespace

TEST(Canvas, FillsInPointsAtTheCanvasScale) {
    Canvas canvas({10, 10}, 2);
    canvas.setFillColor(Color::rgb(1, 0, 0));
    canvas.fillRect({5, 0, 5, 5});
    auto image = canvas.makeImage();
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->size(), (gfx::Size{10, 10}));
    // At scale 2 the rectangle from x = 5 to 10 points covers pixels 10 to 19, so pixel 15 is
    // inside it and pixel 5 is not.
    expectColor(image->pixel(15, 5), Color::rgb(1, 0, 0));
    expectColor(image->pixel(5, 5), Color::clear());
}

TEST(Canvas, ClipLimitsDrawingUntilRestore) {
    Canvas canvas({10, 10});
    canvas.save();
    canvas.clipToRect({0, 0, 5, 10});
    canvas.setFillColor(Color::black());
    canvas.fillRect({0, 0, 10, 10});
    canvas.restore();
    // This strip crosses x = 5, where the clip ended: ink at pixel (7, 9) shows that restore
    // lifted the clip.
    canvas.fillRect({0, 8, 10, 2});
    auto image = canvas.makeImage();
    EXPECT_EQ(image->pixel(2, 2).alpha, 1);
    EXPECT_EQ(image->pixel(7, 2).alpha, 0);
    EXPECT_EQ(image->pixel(7, 9).alpha, 1);
}

TEST(Canvas, AResetCanvasDrawsAsANewOne) {
    // Sets the stroke colour alone and leans on the defaults for line width, transform and clip,
    // so any of them left over from before the reset would change the pixels.
    const auto draw = [](Canvas& canvas) {
        canvas.setStrokeColor(Color::rgb(0, 0, 1));
        canvas.strokeRect({1, 1, 6, 6});
    };
    Canvas kept({10, 10}, 2);
    // This save has no restore: the reset has to undo the state with the save still open.
    kept.save();
    kept.translate(3, 3);
    kept.clipToRect({0, 0, 2, 2});
    kept.setFillColor(Color::rgb(1, 0, 0));
    kept.setStrokeColor(Color::rgb(0, 1, 0));
    kept.setLineWidth(4);
    // Paints points 3 to 5 both ways, inside the outline stroked later, so red would remain there
    // if the reset kept old pixels.
    kept.fillRect({-3, -3, 10, 10});
    kept.reset();
    draw(kept);
    Canvas fresh({10, 10}, 2);
    draw(fresh);
    EXPECT_TRUE(kept.pixels() == fresh.pixels());
    EXPECT_EQ(kept.pngData(), fresh.makeImage()->pngData());
}

TEST(Canvas, VerticalGradientRunsFromTopColourToBottomColour) {
    Canvas canvas({4, 100});
    canvas.drawLinearGradient({0, 0}, {0, 100},
                              {{0, Color::rgb(1, 0, 0)}, {1, Color::rgb(0, 0, 1)}});
    auto image = canvas.makeImage();
    EXPECT_GT(image->pixel(1, 1).red, 0.9);
    EXPECT_GT(image->pixel(1, 98).blue, 0.9);
    // The middle of pixel 50 is at 50.5 of 100, which gives a red of 0.495.
    EXPECT_NEAR(image->pixel(1, 50).red, 0.5, 0.05);
}

TEST(Canvas, GradientLeavesWhatLiesBeyondItsEndsUnpainted) {
    Canvas canvas({4, 100});
    canvas.drawLinearGradient({0, 20}, {0, 80},
                              {{0, Color::rgb(1, 0, 0)}, {1, Color::rgb(0, 0, 1)}});
    auto image = canvas.makeImage();
    EXPECT_EQ(image->pixel(1, 5).alpha, 0);
    EXPECT_EQ(image->pixel(1, 95).alpha, 0);
    // Pixel 22 has its middle at 22.5, or 2.5 / 60 of the way from 20 to 80, so its red is still
    // about 0.96.
    EXPECT_GT(image->pixel(1, 22).red, 0.9);
}

TEST(Canvas, DashedLineLeavesGaps) {
    Canvas canvas({40, 4});
    // Without antialiasing a pixel is either painted or not, which lets the alphas be compared
    // exactly.
    canvas.setAntialias(false);
    canvas.setStrokeColor(Color::black());
    canvas.setLineWidth(2);
    canvas.setLineDash(0, {10, 10});
    canvas.beginPath();
    canvas.moveTo({0, 2});
    canvas.lineTo({40, 2});
    canvas.strokePath();
    auto image = canvas.makeImage();
    // The dashes cover x from 0 to 10 and 20 to 30, with gaps after each.
    EXPECT_EQ(image->pixel(5, 2).alpha, 1);
    EXPECT_EQ(image->pixel(15, 2).alpha, 0);
    EXPECT_EQ(image->pixel(25, 2).alpha, 1);
}

TEST(Canvas, RoundCapsReachPastTheLinesEnds) {
    auto draw = [](Canvas::LineCap cap) {
        Canvas canvas({40, 20});
        canvas.setStrokeColor(Color::black());
        canvas.setLineWidth(10);
        canvas.setLineCap(cap);
        canvas.setLineJoin(Canvas::LineJoin::Round);
        canvas.beginPath();
        canvas.moveTo({10, 10});
        canvas.lineTo({30, 10});
        canvas.strokePath();
        return canvas.makeImage();
    };
    EXPECT_EQ(draw(Canvas::LineCap::Butt)->pixel(7, 10).alpha, 0);
    EXPECT_EQ(draw(Canvas::LineCap::Round)->pixel(7, 10).alpha, 1);
    // The cap has a radius of 5 around (10, 10). The nearest corner of this pixel, (7, 6), is
    // exactly 5 away, so a round cap just misses it while a square one, from x = 5 and y = 5,
    // covers it whole.
    EXPECT_EQ(draw(Canvas::LineCap::Round)->pixel(6, 5).alpha, 0);  // round, not square
    EXPECT_EQ(draw(Canvas::LineCap::Square)->pixel(6, 5).alpha, 1);
}

TEST(Canvas, ArcPathFillsAPieSlice) {
    Canvas canvas({20, 20});
    canvas.setFillColor(Color::black());
    canvas.beginPath();
    // Starting at the centre makes the shape a slice. The arc closed by its chord from (20, 10) to
    // (10, 20) would leave pixel (14, 14) empty.
    canvas.moveTo({10, 10});
    // A quarter from 3 o'clock turning clockwise on screen covers the lower right.
    canvas.addArc({10, 10}, 10, 0, M_PI / 2, true);
    canvas.closePath();
    canvas.fillPath();
    auto image = canvas.makeImage();
    EXPECT_EQ(image->pixel(14, 14).alpha, 1);
    EXPECT_EQ(image->pixel(14, 5).alpha, 0);
    EXPECT_EQ(image->pixel(5, 14).alpha, 0);
}

TEST(Canvas, StretchableImageKeepsItsCaps) {
    // 3 x 1 picture: red cap, green stretched column, blue cap.
    Canvas source({3, 1});
    source.setFillColor(Color::rgb(1, 0, 0));
    source.fillRect({0, 0, 1, 1});
    source.setFillColor(Color::rgb(0, 1, 0));
    source.fillRect({1, 0, 1, 1});
    source.setFillColor(Color::rgb(0, 0, 1));
    source.fillRect({2, 0, 1, 1});
    // With a left cap of 1, column 1 stretches and the remaining 3 - 1 - 1 = 1 column is the right
    // cap. Drawn 30 wide, columns 1 to 28 are green.
    auto picture = source.makeImage()->stretchable(1, 0);

    Canvas canvas({30, 1});
    canvas.drawImage(*picture, {0, 0, 30, 1});
    auto image = canvas.makeImage();
    expectColor(image->pixel(0, 0), Color::rgb(1, 0, 0), 0.05);
    expectColor(image->pixel(15, 0), Color::rgb(0, 1, 0), 0.05);
    expectColor(image->pixel(29, 0), Color::rgb(0, 0, 1), 0.05);
}

TEST(Canvas, PatternColourRepeatsItsPicture) {
    Canvas tile({2, 1});
    tile.setFillColor(Color::black());
    tile.fillRect({0, 0, 1, 1});
    Canvas canvas({10, 1});
    canvas.setFillColor(Color::withPattern(tile.makeImage()));
    canvas.fillRect({0, 0, 10, 1});
    auto image = canvas.makeImage();
    // The tile is one black pixel and one clear one, so even columns are painted and odd ones are
    // not.
    EXPECT_EQ(image->pixel(4, 0).alpha, 1);
    EXPECT_EQ(image->pixel(5, 0).alpha, 0);
}

TEST(Canvas, TransparencyLayerComposesAtItsAlpha) {
    Canvas canvas({4, 4});
    canvas.beginTransparencyLayer();
    canvas.setFillColor(Color::black());
    canvas.fillRect({0, 0, 4, 4});
    canvas.endTransparencyLayer(0.5);
    // Eight bits cannot hold 0.5 exactly: the nearest steps are 127 / 255 and 128 / 255.
    EXPECT_NEAR(canvas.makeImage()->pixel(1, 1).alpha, 0.5, 0.01);
}

TEST(Canvas, TextIsDrawnInsideItsRect) {
    Canvas canvas({100, 30});
    canvas.drawText("Hello", gfx::Rect{0, 0, 100, 30}, gfx::Font::boldSystem(20), Color::black(),
                    gfx::TextAlignment::Left, gfx::LineBreakMode::TruncateTail, 1);
    auto image = canvas.makeImage();
    int inked = 0;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 30; ++y) inked += image->pixel(x, y).alpha > 0.5;
    }
    // A low floor out of 3000 pixels: it shows that letters were drawn without fixing their exact
    // shapes.
    EXPECT_GT(inked, 40);
}
