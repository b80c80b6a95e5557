#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/FingerprintCanvas.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/WindowDamage.h"
#include "Platform/ui/display/WindowPicture.h"
#include "UiTest.h"
#include "tests/support/display/WholePictureCheck.h"

using namespace ui;

namespace {

// Paints its colour, but sums up a drawing that never changes: a view whose change the
// display's damage walk cannot see.
class Unsummed : public View {
  public:
    using View::View;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override {
        const bool summed = dynamic_cast<gfx::FingerprintCanvas*>(&canvas) != nullptr;
        canvas.setFillColor(summed ? gfx::Color::black() : color);
        canvas.fillRect(rect);
    }
    gfx::Color color = gfx::Color::rgb(0.2, 0.4, 0.8);
};

}  // namespace

// The display draws the window again only where its views' drawing changed; every picture is
// checked against the window drawn whole (WholePictureCheck).
class WindowDamageTest : public UiTest {
  protected:
    void SetUp() override {
        window->setRootViewController(root);
        box = std::make_shared<View>(gfx::Rect{20, 40, 120, 80});
        box->setBackgroundColor(gfx::Color::rgb(0.9, 0.8, 0.1));
        // Lies partly outside the box, over a sibling drawn before it.
        child = std::make_shared<Label>(gfx::Rect{90, 50, 80, 20});
        child->setText("child");
        child->setBackgroundColor(gfx::Color::rgb(0.1, 0.6, 0.3));
        below = std::make_shared<View>(gfx::Rect{100, 60, 40, 40});
        below->setBackgroundColor(gfx::Color::rgb(0.7, 0.1, 0.1));
        box->addSubview(below);
        box->addSubview(child);
        root->view().addSubview(box);
        driver->settle();
        picture.setScale(1);
        picture.draw(*window);
    }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<View> box;
    std::shared_ptr<Label> child;
    std::shared_ptr<View> below;
    WindowPicture picture;
};

TEST_F(WindowDamageTest, EveryChangeOfWhatAViewDrawsIsDrawnAgain) {
    const WholePictureCheck check;
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"background", [this] { box->setBackgroundColor(gfx::Color::rgb(0.2, 0.2, 0.9)); }},
        {"corners", [this] { box->layer().cornerRadius = 12; }},
        {"border", [this] { box->layer().borderWidth = 3; }},
        {"border colour", [this] { box->layer().borderColor = gfx::Color::rgb(1, 0, 1); }},
        {"opacity", [this] { box->setAlpha(0.5); }},
        {"clip", [this] { box->setClipsToBounds(true); }},
        {"scrolled",
         [this] {
             box->setBoundsOrigin({6, 4});
         }},
        {"content", [this] { child->setText("changed"); }},
        {"order", [this] { box->bringSubviewToFront(below.get()); }},
        {"moved",
         [this] {
             child->setFrame({60, 70, 80, 20});
         }},
        {"hidden", [this] { child->setHidden(true); }},
        {"gone", [this] { below->removeFromSuperview(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string before = picture.draw(*window).key;
        change.make();
        EXPECT_NE(picture.draw(*window).key, before) << "nothing was drawn";
    }
}

TEST_F(WindowDamageTest, APartTheDisplayDidNotDrawAgainFailsTheCheck) {
    auto unsummed = std::make_shared<Unsummed>(gfx::Rect{20, 200, 50, 50});
    root->view().addSubview(unsummed);
    picture.draw(*window);
    unsummed->color = gfx::Color::rgb(0.9, 0.1, 0.1);
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        const WholePictureCheck check;
        picture.draw(*window);
    }
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find("2500 pixels"), std::string::npos) << message;
    EXPECT_NE(message.find("Unsummed"), std::string::npos) << message;
}

// A view that stays where it was damages only what its changed steps draw: a letter typed into
// a text of several lines, the line it joins; a line added, that line. The rows of squares
// (16 pixels) that each change may reach: a line of 20-point text 24 points high, whose glyphs
// may reach 20 points above its top and 16 below its bottom.
TEST_F(WindowDamageTest, AChangedLineOfATextDamagesThatLineNotTheWholeText) {
    const WholePictureCheck check;
    auto text = std::make_shared<TextView>(gfx::Rect{10, 100, 300, 300});
    text->setFont(gfx::Font::system(20));
    text->setText("first line\nsecond line\nthird line");
    root->view().addSubview(text);
    driver->settle();
    constexpr int kTile = 16, kColumns = 320 / kTile, kRows = 480 / kTile;
    WindowDamage damage;
    damage.collect(*window, kColumns, kRows, kTile, 1);
    picture.draw(*window);
    struct Change {
        const char* what;
        std::function<void()> make;
        int firstRow, lastRow;
    };
    const Change changes[] = {
        // The lines start at 108 (the text's inset), 132, 156 and 180; the text at 100.
        {"a letter typed at the end",
         [&] { text->setText("first line\nsecond line\nthird line!"); }, 8, 12},
        {"a line added", [&] { text->setText("first line\nsecond line\nthird line!\nfourth"); }, 9,
         13},
        {"the first line changed",
         [&] { text->setText("First line\nsecond line\nthird line!\nfourth"); }, 6, 13},
        {"a line taken away", [&] { text->setText("First line\nsecond line"); }, 8, 13},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string before = picture.draw(*window).key;
        change.make();
        const auto damaged = damage.collect(*window, kColumns, kRows, kTile, 1);
        int first = kRows, last = -1;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (!damaged[static_cast<size_t>(r) * kColumns + c]) continue;
                first = std::min(first, r);
                last = std::max(last, r);
            }
        }
        EXPECT_EQ(first, change.firstRow);
        EXPECT_EQ(last, change.lastRow);
        EXPECT_NE(picture.draw(*window).key, before) << "nothing was drawn";
    }
}

// A screen left and come back to is the picture before the shown one, whose bitmap the display
// keeps: it draws again only what changed since that picture was drawn (nothing), not all that
// differs from the picture shown; a change under a screen that covers it is drawn where it lies.
TEST_F(WindowDamageTest, AScreenComeBackToIsDrawnOnlyWhereItChangedSinceItWasShown) {
    const WholePictureCheck check;
    auto other = std::make_shared<View>(root->view().bounds());
    other->setBackgroundColor(gfx::Color::rgb(0.3, 0.3, 0.5));
    const std::string home = picture.draw(*window).key;
    root->view().addSubview(other);
    const std::string away = picture.draw(*window).key;
    EXPECT_GT(picture.squaresDrawn(), 100);
    other->removeFromSuperview();
    EXPECT_EQ(picture.draw(*window).key, home);
    EXPECT_EQ(picture.squaresDrawn(), 0);
    root->view().addSubview(other);
    EXPECT_EQ(picture.draw(*window).key, away);
    EXPECT_EQ(picture.squaresDrawn(), 0);
    child->setText("changed");
    EXPECT_EQ(picture.draw(*window).key, away);
    EXPECT_GT(picture.squaresDrawn(), 0);
    EXPECT_LE(picture.squaresDrawn(), 8);
    other->removeFromSuperview();
    EXPECT_NE(picture.draw(*window).key, home);
}

// A screen opened again is made anew, of views with new ids: where it draws as the one before
// did, the bitmap that holds that one's picture is not drawn again.
TEST_F(WindowDamageTest, AScreenMadeAnewThatDrawsAsBeforeIsNotDrawnAgain) {
    const WholePictureCheck check;
    const auto screen = [this] {
        auto made = std::make_shared<Label>(root->view().bounds());
        made->setText("a screen");
        made->setBackgroundColor(gfx::Color::rgb(0.3, 0.3, 0.5));
        return made;
    };
    auto first = screen();
    root->view().addSubview(first);
    const std::string away = picture.draw(*window).key;
    first->removeFromSuperview();
    picture.draw(*window);
    root->view().addSubview(screen());
    EXPECT_EQ(picture.draw(*window).key, away);
    EXPECT_EQ(picture.squaresDrawn(), 0);
}
