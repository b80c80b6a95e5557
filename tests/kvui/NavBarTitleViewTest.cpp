#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/SegmentedControl.h"

TEST(NavBarTitleView, RightViewKeepsToTheEdgeOnlyBesideANameButton) {
    auto right = std::make_shared<ui::View>();
    NavBarTitleView named({0, 0, 200, 44}, std::make_shared<ui::Button>(),
                          std::make_shared<ui::Button>(), right);
    EXPECT_EQ(named.subviews().size(), 3u);
    EXPECT_EQ(right->autoresizingMask(), unsigned(ui::FlexibleLeftMargin));
    EXPECT_EQ(named.nameButton()->autoresizingMask(), unsigned(ui::FlexibleWidth));

    auto alone = std::make_shared<ui::View>();
    NavBarTitleView unnamed({0, 0, 200, 44}, nullptr, nullptr, alone);
    EXPECT_EQ(unnamed.subviews().size(), 1u);
    EXPECT_EQ(alone->autoresizingMask(), unsigned(ui::FlexibleWidth));
}

namespace {

std::shared_ptr<ui::Button> barButton(const gfx::Rect& frame, const std::string& title,
                                      double leftInset) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setTitle(title, ui::StateNormal);
    b->titleLabel().setFont(gfx::Font::boldSystem(13));
    b->titleLabel().setAdjustsFontSizeToFitWidth(true);
    b->titleLabel().setMinimumScaleFactor(0.7);
    b->setContentEdgeInsets({0, leftInset, 0, 5});
    return b;
}

}  // namespace

// Each character of the fixed measurer is half the font size wide: at the readable 9 points
// "Favoriten:" needs 45 points and the name button's insets 10; "Zurück" 27 and 15.
TEST(NavBarTitleView, ANameButtonTooNarrowForItsWordsTakesRoomFromBackAndSegments) {
    gfx::FixedTextMeasurer measurer;
    gfx::setTextMeasurer(&measurer);
    auto back = barButton({0, 0, 50, 30}, "Zurück", 10);
    auto name = barButton({57, 0, 42, 30}, "Favoriten: Pläne", 5);
    auto right = std::make_shared<ui::View>(gfx::Rect{106, 0, 204, 40});
    auto segments = std::make_shared<ui::SegmentedControl>(
        gfx::Rect{0, 0, 120, 30}, std::vector<std::string>{"Fav", "Meine", "Alle"});
    right->addSubview(segments);
    auto edit = barButton({127, 0, 77, 30}, "Bearbeiten", 5);
    right->addSubview(edit);
    NavBarTitleView bar({0, 0, 310, 44}, back, name, right);

    bar.fitButtonsToTitles();
    // Back gives the 8 points above its 42, the segments the 5 left of the 13 lacking ("Meine"
    // at 9 points keeps 30.5 of each segment); the edit button keeps its place.
    EXPECT_EQ(back->frame(), (gfx::Rect{0, 0, 42, 30}));
    EXPECT_EQ(name->frame(), (gfx::Rect{49, 0, 55, 30}));
    EXPECT_EQ(right->frame(), (gfx::Rect{111, 0, 199, 40}));
    EXPECT_EQ(segments->frame(), (gfx::Rect{0, 0, 115, 30}));
    EXPECT_EQ(edit->frame(), (gfx::Rect{122, 0, 77, 30}));

    // Room enough: nothing moves.
    bar.fitButtonsToTitles();
    EXPECT_EQ(name->frame(), (gfx::Rect{49, 0, 55, 30}));
    gfx::setTextMeasurer(nullptr);
}

// A tablet's bar: the name has room to spare, so the back and Edit buttons draw their titles at
// full size (13-point "Bearbeiten" needs 65 points and its insets 10) instead of shrunk to fit
// the widths they were made with.
TEST(NavBarTitleView, ButtonsTakeTheRoomTheNameButtonSpares) {
    gfx::FixedTextMeasurer measurer;
    gfx::setTextMeasurer(&measurer);
    auto back = barButton({0, 0, 40, 30}, "Zurück", 10);
    auto name = barButton({47, 0, 600, 30}, "Körpergewicht", 5);
    auto right = std::make_shared<ui::View>(gfx::Rect{654, 0, 104, 40});
    auto segments = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, 50, 30},
                                                           std::vector<std::string>{"", ""});
    right->addSubview(segments);
    auto edit = barButton({54, 0, 50, 30}, "Bearbeiten", 5);
    right->addSubview(edit);
    NavBarTitleView bar({0, 0, 758, 44}, back, name, right);

    bar.fitButtonsToTitles();
    EXPECT_EQ(back->frame(), (gfx::Rect{0, 0, 54, 30}));
    EXPECT_EQ(edit->frame(), (gfx::Rect{54, 0, 75, 30}));
    EXPECT_EQ(right->frame(), (gfx::Rect{629, 0, 129, 40}));
    EXPECT_EQ(name->frame(), (gfx::Rect{61, 0, 561, 30}));
    EXPECT_TRUE(bar.nameFits());
    gfx::setTextMeasurer(nullptr);
}

// The narrowest phone's muscle table: "Назад" (13-point, 48 points with its insets) was made
// 40 wide and would shrink to the floor; the name "Мышцы" has its full size and 2 points to
// spare, so the back button takes those and the 6 the segments hold beyond their titles.
TEST(NavBarTitleView, AShrunkBackButtonTakesRoomFromSegmentsThroughANameAtFullSize) {
    gfx::FixedTextMeasurer measurer;
    gfx::setTextMeasurer(&measurer);
    auto back = barButton({0, 0, 40, 30}, "Назад", 10);
    auto name = barButton({47, 0, 45, 30}, "Мышцы", 5);
    auto right = std::make_shared<ui::View>(gfx::Rect{99, 0, 211, 40});
    auto segments = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, 120, 30},
                                                           std::vector<std::string>{"1", "2", "3"});
    right->addSubview(segments);
    auto add = barButton({127, 0, 84, 30}, "+", 5);
    right->addSubview(add);
    NavBarTitleView bar({0, 0, 310, 44}, back, name, right);

    bar.fitButtonsToTitles();
    EXPECT_EQ(back->frame(), (gfx::Rect{0, 0, 48, 30}));
    EXPECT_EQ(name->frame(), (gfx::Rect{55, 0, 43, 30}));
    EXPECT_EQ(right->frame(), (gfx::Rect{105, 0, 205, 40}));
    EXPECT_EQ(segments->frame(), (gfx::Rect{0, 0, 114, 30}));
    EXPECT_EQ(add->frame(), (gfx::Rect{121, 0, 84, 30}));
    gfx::setTextMeasurer(nullptr);
}

// A narrow bar: a word of the name longer than the name button at the readable size does not
// fit, nor a name that takes three lines.
TEST(NavBarTitleView, ANameFitsWhenItsWordsLieWholeInTwoLines) {
    gfx::FixedTextMeasurer measurer;
    gfx::setTextMeasurer(&measurer);
    const struct {
        const char* title;
        bool fits;
    } cases[] = {{"Körpergewicht", false}, {"Body weight", true}, {"Basal metabolic rate", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        NavBarTitleView bar({0, 0, 320, 44}, nullptr, barButton({0, 0, 60, 30}, c.title, 5),
                            nullptr);
        EXPECT_EQ(bar.nameFits(), c.fits);
    }
    gfx::setTextMeasurer(nullptr);
}

// The narrowest phone's German day page: "Zurück" fits at full size, the date name lacks a point
// of its full size and "Bearbeiten" shrinks to 11. The name takes that point from what the
// buttons hold beyond their titles at 11 points and reads at full size; the buttons are drawn
// at one size, 11. Where they hold nothing (each as wide as its title at 11 points), the name is
// drawn at their size. The bar fits again when a title changes ("Sichern").
TEST(NavBarTitleView, TheTitlesOfOneBarAreDrawnAtOneSize) {
    gfx::FixedTextMeasurer measurer;
    gfx::setTextMeasurer(&measurer);
    const auto drawnAt = [](const ui::Button& b) { return b.titleFont(b.bounds()).size; };
    const struct {
        double backWidth, editWidth;
        double name, buttons;            // sizes with "Bearbeiten"
        double savedName, savedButtons;  // with "Sichern"
    } cases[] = {{66, 67, 13, 11, 13, 13}, {48, 65, 11, 11, 13, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backWidth);
        auto back = barButton({0, 0, c.backWidth, 30}, "Zurück", 10);
        auto name = barButton({c.backWidth + 7, 0, 107, 30}, "Do., 17.12.2026", 5);
        auto right =
            std::make_shared<ui::View>(gfx::Rect{c.backWidth + 121, 0, c.editWidth + 56, 40});
        auto edit = barButton({0, 0, c.editWidth, 30}, "Bearbeiten", 5);
        right->addSubview(edit);
        auto share = std::make_shared<ui::Button>(gfx::Rect{c.editWidth + 5, 0, 51, 30});
        right->addSubview(share);
        NavBarTitleView bar({0, 0, right->frame().maxX(), 44}, back, name, right);

        bar.fitButtonsToTitles();
        for (const auto* b : {back.get(), name.get(), edit.get()}) {
            SCOPED_TRACE(b->currentTitle());
            EXPECT_EQ(drawnAt(*b), b == name.get() ? c.name : c.buttons);
            EXPECT_LE(measurer.width(b->currentTitle(), b->titleFont(b->bounds())),
                      b->titleRoom(b->bounds()));
        }
        EXPECT_LE(name->frame().maxX(), right->frame().x);

        edit->setTitle("Sichern", ui::StateNormal);
        NavBarTitleView::refitBarOf(*edit);
        for (const auto* b : {back.get(), name.get(), edit.get()}) {
            SCOPED_TRACE(b->currentTitle());
            EXPECT_EQ(drawnAt(*b), b == name.get() ? c.savedName : c.savedButtons);
        }
    }
    gfx::setTextMeasurer(nullptr);
}

// The narrowest German history: "Bearbeiten" between two picture buttons 50 wide would shrink
// to 10 points and the bar with it; the pictures (24 wide) give up width down to 40 each, and
// the bar reads at its full 13 points.
TEST(NavBarTitleView, PictureButtonsGiveUpWidthForTheTitlesAtFullSize) {
    gfx::FixedTextMeasurer measurer;
    gfx::setTextMeasurer(&measurer);
    auto back = barButton({0, 0, 70, 30}, "Zurück", 10);
    auto name = barButton({77, 0, 66, 30}, "Verlauf", 5);
    auto right = std::make_shared<ui::View>(gfx::Rect{150, 0, 160, 40});
    std::vector<std::shared_ptr<ui::Button>> pictures;
    for (double x : {0.0, 110.0}) {
        auto picture = std::make_shared<ui::Button>(gfx::Rect{x, 0, 50, 30});
        picture->setImage(gfx::Image::blank(24, 24), ui::StateNormal);
        right->addSubview(picture);
        pictures.push_back(picture);
    }
    auto edit = barButton({55, 0, 50, 30}, "Bearbeiten", 5);
    right->addSubview(edit);
    NavBarTitleView bar({0, 0, 310, 44}, back, name, right);

    bar.fitButtonsToTitles();
    for (const auto* b : {back.get(), name.get(), edit.get()}) {
        SCOPED_TRACE(b->currentTitle());
        EXPECT_EQ(b->titleFont(b->bounds()).size, 13);
    }
    for (const auto& picture : pictures) EXPECT_GE(picture->frame().width, 40);
    EXPECT_EQ(right->frame().maxX(), 310);
    EXPECT_LE(name->frame().maxX(), right->frame().x);
    gfx::setTextMeasurer(nullptr);
}

// The narrowest German routine page: "Trainingsplan" lacks room even at the readable size and
// the routine's name heads the page below. The button, which opens the timers, then reads as
// them where the word fits, and shows their clock only where it does not.
TEST(NavBarTitleView, ANameLeftOutReadsAsTheTimersWhereTheWordFits) {
    gfx::FixedTextMeasurer measurer;
    gfx::setTextMeasurer(&measurer);
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    ASSERT_TRUE(fnd::Bundle::main().setLanguage("de"));
    for (auto [width, shown] : {std::pair{40.0, "Timer"}, std::pair{20.0, "◷"}}) {
        SCOPED_TRACE(width);
        auto name = barButton({60, 0, width, 30}, "Trainingsplan", 5);
        NavBarTitleView bar({0, 0, 320, 44}, nullptr, name, nullptr);
        bar.setNameShownBelow(true);
        EXPECT_EQ(name->currentTitle(), std::string(shown));
        EXPECT_TRUE(bar.title().empty());
    }
    fnd::Bundle::main().setLanguage("en");
    gfx::setTextMeasurer(nullptr);
}
