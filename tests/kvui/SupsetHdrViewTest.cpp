/*
 * Checks a header strip that is drawn in pieces, with the view's content mode choosing the piece
 * and a tint number choosing the colours. The geometry is read from piece() without drawing; the
 * colours are read from pixels after drawRect has painted on a canvas.
 */
#include <gtest/gtest.h>

#include "Classes/ui/SupsetHdrView.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

TEST(SupsetHdrView, PiecesOfTheStripByContentMode) {
    struct Case {
        ui::ContentMode mode;
        double gradientTop, gradientBottom;
        std::optional<double> endLine;
        double sideTop, sideBottom;
    };
    // The view is 60 high, so its middle is at 30. Bottom fills the upper half and closes it with
    // an end line, Top starts just below the middle at 31, and ScaleToFill covers the whole height
    // without an end line.
    const Case cases[] = {
        {ui::ContentMode::Bottom, 0, 30, 30, 0, 28},
        {ui::ContentMode::Top, 31, 60, std::nullopt, 31, 59},
        {ui::ContentMode::ScaleToFill, 0, 60, std::nullopt, 0, 59},
    };
    for (const auto& c : cases) {
        SupsetHdrView view({0, 0, 5, 60});
        view.setContentMode(c.mode);
        const auto p = view.piece();
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(p.gradientTop, c.gradientTop) << mode;
        EXPECT_EQ(p.gradientBottom, c.gradientBottom) << mode;
        EXPECT_EQ(p.endLineY, c.endLine) << mode;
        EXPECT_EQ(p.sideTop, c.sideTop) << mode;
        EXPECT_EQ(p.sideBottom, c.sideBottom) << mode;
    }
}

TEST(SupsetHdrView, TintPicksTheColoursAndMiddlePieceIsSolid) {
    auto paint = [](std::int32_t tint, ui::ContentMode mode) {
        SupsetHdrView view({0, 0, 20, 60});
        view.setColorTint(tint);
        view.setContentMode(mode);
        gfx::Canvas canvas({20, 60});
        view.drawRect(canvas, view.bounds());
        return canvas.makeImage();
    };
    const auto red = paint(3, ui::ContentMode::Center);
    EXPECT_EQ(red->pixel(5, 5), gfx::Color::rgb255(200, 192, 184));
    // Equal colours near the top and the bottom show that the Center piece has no gradient.
    EXPECT_EQ(red->pixel(5, 50), red->pixel(5, 5));
    EXPECT_EQ(red->pixel(10, 30), gfx::Color::white());  // the dot in the middle
    const auto greyBlue = paint(8, ui::ContentMode::Center);
    EXPECT_EQ(greyBlue->pixel(5, 5), gfx::Color::rgb255(184, 193, 200));
    // The first piece leaves the upper half empty.
    EXPECT_EQ(paint(5, ui::ContentMode::Top)->pixel(5, 10).alpha, 0);
}
