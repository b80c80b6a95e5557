/*
 * Checks where hint bubbles land, how they are coloured, how they fade and what they paint. The
 * static placement function is tested on plain numbers, while the other tests put a real KVHints
 * over a 320 by 480 window and inspect the first entry of oneliners(). Text size comes from one
 * process-wide measurer: the fixture installs a fixed-width one so that expected frames can be
 * worked out by hand, and tests that need real glyph widths replace it with the Cairo one. Fades
 * are caught through the scheduler callback and run by hand, so no test waits on a clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/entities/KVUtils.h"
#include "Classes/ui/HintView.h"
#include "Classes/ui/KVHints.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextDrawing.h"

namespace {

// Bold 16: every character 8 points wide, lines 19.2 points high.
class HintTest : public ::testing::Test {
  protected:
    // The measurer is handed over as a bare pointer, so the object must outlive its use. Being a
    // member of the fixture, measurer_ lives until after TearDown.
    void SetUp() override { gfx::setTextMeasurer(&measurer_); }
    // Clearing the pointer also covers tests that installed a local CairoTextMeasurer, which is
    // already destroyed by the time this runs.
    void TearDown() override { gfx::setTextMeasurer(nullptr); }

    gfx::FixedTextMeasurer measurer_;
};

// 60 characters at 8 points make 480, wider than the 320-point window, so this text can't fit on
// one line.
const std::string kLong(60, 'x');

}  // namespace

// Expected frames follow from text width plus 30 points of padding. "Short" is 5 * 8 + 30 = 70
// wide and is centred on the frame's middle at 125, which gives x = 90. "Hello there" is 88 + 30 =
// 118 wide; centred on 300 it would end at 359, so it is pushed left to 320 - 118 = 202. When a
// long text wraps, two lines make the bubble 58 high: growing upwards keeps the bottom at 340,
// hence y = 282, and growing downwards keeps the top at 300.
TEST_F(HintTest, PlacementByTextWrapAndWindowEdge) {
    struct Case {
        const char* name;
        std::string text;
        gfx::Rect frame;
        int arrow, wrap;
        // A width of 0 marks a case whose exact horizontal extent isn't pinned down; x is then
        // ignored as well, and only a range is checked.
        gfx::Rect expected;
        bool canWrap;
    };
    const Case cases[] = {
        {"fits on one line", "Short", {100, 200, 50, 40}, 0, 1, {90, 200, 70, 40}, false},
        {"frame wider than bubble", "Short", {100, 200, 100, 40}, 0, 0, {100, 200, 100, 40}, false},
        {"long, one line", kLong, {100, 200, 50, 40}, 0, 0, {0, 200, 0, 40}, false},
        {"long, grows upwards", kLong, {10, 300, 100, 40}, 2, 1, {0, 282, 300, 58}, true},
        {"long, grows downwards", kLong, {10, 300, 100, 40}, 1, 3, {0, 300, 300, 58}, true},
        {"at the right edge", "Hello there", {280, 100, 40, 40}, 1, 0, {202, 100, 118, 40}, false},
    };
    for (const auto& c : cases) {
        auto p = KVHints::placement(c.text, c.frame, c.arrow, c.wrap, 320);
        EXPECT_EQ(p.canWrap, c.canWrap) << c.name;
        EXPECT_EQ(p.frame.y, c.expected.y) << c.name;
        EXPECT_EQ(p.frame.height, c.expected.height) << c.name;
        if (c.expected.width > 0) {
            EXPECT_EQ(p.frame, c.expected) << c.name;
        } else {
            // The unwrapped long text must stay within the window yet use a good part of it, so a
            // bubble collapsed to the 100 points of an ordinary frame would fail.
            EXPECT_LE(p.frame.width, 320) << c.name;
            EXPECT_GT(p.frame.width, 200) << c.name;
        }
    }
}

// Measured with the program's fonts, whose widths have fractions: the bubble keeps room for the
// whole text it was measured for.
TEST_F(HintTest, ABubbleHoldsItsWholeTextInTheProgramsFonts) {
    gfx::CairoTextMeasurer fonts;
    gfx::setTextMeasurer(&fonts);
    const gfx::Font font = gfx::Font::boldSystem(16);
    // In the middle of the smallest phone, and over its favourites chooser's switch at the right.
    for (const gfx::Rect frame : {gfx::Rect{100, 200, 100, 40}, gfx::Rect{190, 243, 100, 40}})
        for (const char* text :
             {"Add to favourites", "Añadir a favoritos", "Zu Favoriten hinzufügen",
              "Ajouter aux favoris", "Добавить в избранное", "お気に入りに追加"}) {
            const auto p = KVHints::placement(text, frame, 2, 1, 320);
            // The 30 points are the same padding as in the placement cases. Truncating the
            // remaining width takes away any fraction, so a bubble that is even slightly too
            // narrow shows up as a shortened string.
            EXPECT_EQ(KVUtils::strFitInPixels(text, std::trunc(p.frame.width - 30), font), text);
            EXPECT_GE(p.frame.x, 0);
            EXPECT_LE(p.frame.x + p.frame.width, 320);
        }
}

// The frame's middle is 280 + 20 = 300, but the bubble was pushed left to start at 202. The tip
// would therefore sit at 98 inside it, and it is held at 118 - 25 = 93 to keep clear of the right
// end.
TEST_F(HintTest, ArrowTipStaysOverTheFrameWithinTheBubble) {
    ui::View window({0, 0, 320, 480});
    KVHints hints(window, nullptr);
    hints.showHintText("Hello there", {280, 100, 40, 40}, 1, 2, 0, false, 0, 0);
    const HintView& view = *hints.oneliners().front();
    EXPECT_EQ(view.middle(), 300);
    EXPECT_EQ(view.arrowTipX(), 118 - 25);
}

// Scheme 3 swaps the grey and white of colour 0, colours 1 and 2 are pinned to one look each, and
// the red flag overrides colour 1's white background.
TEST_F(HintTest, ColoursByVariant) {
    ui::View window({0, 0, 320, 480});
    KVHints hints(window, nullptr);
    struct Case {
        int color, scheme;
        bool red;
        gfx::Color bgnd, text;
    };
    const Case cases[] = {
        {0, 0, false, gfx::Color::grey(0.6), gfx::Color::white()},
        {0, 3, false, gfx::Color::white(), gfx::Color::grey(0.6)},
        {2, 3, false, gfx::Color::grey(0.6), gfx::Color::white()},
        {1, 0, false, gfx::Color::white(), gfx::Color::grey(0.6)},
        {1, 0, true, gfx::Color::rgb(1, 0, 0), gfx::Color::white()},
    };
    for (const auto& c : cases) {
        // One KVHints serves all the cases, so colours left by the preceding hint must be
        // overwritten for a case to pass.
        hints.showHintText("Tip", {0, 0, 100, 40}, 0, 1, c.color, c.red, 0, c.scheme);
        const HintView& view = *hints.oneliners().front();
        EXPECT_EQ(view.clrBgnd(), c.bgnd) << c.color << c.scheme << c.red;
        EXPECT_EQ(view.clrText(), c.text) << c.color << c.scheme << c.red;
    }
}

TEST_F(HintTest, SecondHintReusesTheBubbleAndEarlierFadeHidesIt) {
    ui::View window({0, 0, 320, 480});
    std::vector<std::function<void()>> due;
    // The scheduler ignores the delay and only queues the action. Its lambda holds due by
    // reference, so due is declared first and outlives hints.
    KVHints hints(
        window, [&due](double, std::function<void()> action) { due.push_back(std::move(action)); });
    hints.showHintText("One", {0, 0, 100, 40}, 0, 3, 0, false, 0, 0);
    hints.showHintText("Two", {0, 100, 100, 40}, 2, 3, 0, false, 0, 0);
    ASSERT_EQ(hints.oneliners().size(), 1u);
    EXPECT_EQ(window.subviews().size(), 1u);
    ASSERT_EQ(due.size(), 2u);
    // Both hints share one view, so the fade queued for "One" hides the bubble although "Two" is
    // the text now showing.
    due.front()();
    EXPECT_EQ(hints.oneliners().front()->alpha(), 0);
}

// The inner scope destroys KVHints while its fade is still queued. The queued action must then
// notice that its target is gone; there is no value to compare, so the test passes by running to
// the end without a crash.
TEST_F(HintTest, FadeDueAfterTheHintsAreGoneDoesNothing) {
    ui::View window({0, 0, 320, 480});
    std::vector<std::function<void()>> due;
    {
        KVHints hints(window, [&due](double, std::function<void()> action) {
            due.push_back(std::move(action));
        });
        hints.showHintText("One", {0, 0, 100, 40}, 0, 3, 0, false, 0, 0);
    }
    ASSERT_EQ(due.size(), 1u);
    due.front()();
}

TEST_F(HintTest, PictureHintShowsOnlyThePicture) {
    ui::View window({0, 0, 320, 480});
    KVHints hints(window, nullptr);
    // The 40 by 20 picture is centred on the frame's middle at (150, 150), which gives x = 150 -
    // 20 = 130 and y = 150 - 10 = 140. The bubble takes the picture's own size with no padding.
    hints.showHintImage(gfx::Image::blank(40, 20), {100, 100, 100, 100}, 1);
    const HintView& view = *hints.oneliners().front();
    EXPECT_EQ(view.frame(), (gfx::Rect{130, 140, 40, 20}));
    EXPECT_TRUE(view.text().empty());
    EXPECT_NE(view.image(), nullptr);
}

// The bubble over the favourites chooser's first switch: what lies under its frame outside the
// rounded box and the arrow (the switch, the end of the field above) stays seen.
TEST_F(HintTest, WhatLiesBesideTheBubbleStaysSeen) {
    gfx::CairoTextMeasurer fonts;
    gfx::setTextMeasurer(&fonts);
    ui::View window({0, 0, 320, 480});
    const gfx::Color under = gfx::Color::rgb255(0, 160, 0);
    window.setBackgroundColor(under);
    KVHints hints(window, nullptr);
    hints.showHintText("Add to favourites", {190, 243, 100, 40}, 2, 1, 0, false, 1, 0);
    const gfx::Rect f = hints.oneliners().front()->frame();
    const auto picture = ui::snapshot(window);
    ASSERT_TRUE(picture);
    // Both points lie just inside the lower corners of the view's frame. With arrow 2 the box ends
    // above them and the arrow is away from the corners, so the window's green must show through.
    for (const gfx::Point p : {gfx::Point{f.x + 1, f.y + f.height - 2},
                               gfx::Point{f.x + f.width - 2, f.y + f.height - 2}})
        EXPECT_EQ(picture->pixel(static_cast<int>(p.x), static_cast<int>(p.y)), under)
            << p.x << "," << p.y;
    // Inside the box the bubble's own colour.
    EXPECT_NE(picture->pixel(static_cast<int>(f.x + f.width / 2), static_cast<int>(f.y + 15)),
              under);
}

// The chart's red hint in the middle of the 320-point phone, in languages whose text takes three
// lines there: the red box holds every line.
TEST_F(HintTest, ALongHintsBoxHoldsEveryLineOnTheNarrowPhone) {
    gfx::CairoTextMeasurer fonts;
    gfx::setTextMeasurer(&fonts);
    for (const char* text :
         {"Das geschätzte Ein-Wiederholungs-Maximum wird nur aus Sätzen mit höchstens 10 "
          "Wiederholungen berechnet.",
          "Расчётный одноповторный максимум вычисляется только по подходам не более чем из 10 "
          "повторений.",
          "The estimated one-repetition maximum is only calculated from sets of at most 10 "
          "repetitions."}) {
        ui::View window({0, 0, 320, 480});
        window.setBackgroundColor(gfx::Color::white());
        KVHints hints(window, nullptr);
        hints.showHintText(text, {110, 208, 100, 100}, 0, 2, 0, true, 2, 0);
        const HintView& view = *hints.oneliners().front();
        const gfx::Rect f = view.frame();
        EXPECT_GE(f.y, 0) << text;
        EXPECT_LE(f.y + f.height, 480) << text;
        ui::TextStyle style;
        style.font = view.font();
        style.lines = 0;
        style.lineBreak = gfx::LineBreakMode::WordWrap;
        // Measures the wrapped text in the view's own font, 14 points narrower than the frame, to
        // learn the height that all its lines take.
        const double needed = ui::measureText(text, style, f.width - 14).height;
        const auto picture = ui::snapshot(window);
        ASSERT_TRUE(picture);
        // The box's extent down a column near its left side (the white letters break the red).
        int top = -1, bottom = -1;
        for (int y = static_cast<int>(f.y); y < static_cast<int>(f.y + f.height); ++y) {
            const gfx::Color c = picture->pixel(static_cast<int>(f.x + 20), y);
            // The thresholds accept red that is slightly blended at the edges. The first match
            // fixes top and each later one moves bottom, so rows where white letters interrupt the
            // red don't shorten the extent.
            if (c.red > 0.8 && c.green < 0.3 && c.blue < 0.3) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        // Without a single red row top stays at -1, and the height worked out below would mean
        // nothing.
        ASSERT_GE(top, 0) << text;
        // The rounded corners take a point or two from the column's ends.
        EXPECT_GE(bottom - top + 1, needed + 3) << text;
    }
}
