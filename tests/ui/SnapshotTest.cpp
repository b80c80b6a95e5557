#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Snapshot.h"
#include "UiTest.h"
#include "tests/support/TempDir.h"

using namespace ui;

namespace {

// Paints its whole bounds red, as a screen's own drawing would.
class RedView : public View {
  public:
    using View::View;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override {
        canvas.setFillColor(gfx::Color::rgb(1, 0, 0));
        canvas.fillRect(rect);
    }
};

}  // namespace

class SnapshotTest : public UiTest {};

TEST_F(SnapshotTest, DrawsOwnContentClippedFadedAndHiddenAsSet) {
    auto root = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
    root->setBackgroundColor(gfx::Color::white());
    auto clipper = std::make_shared<View>(gfx::Rect{0, 0, 50, 50});
    clipper->setClipsToBounds(true);
    clipper->addSubview(std::make_shared<RedView>(gfx::Rect{25, 25, 50, 50}));
    auto faded = std::make_shared<RedView>(gfx::Rect{60, 0, 40, 40});
    faded->setAlpha(0.5);
    auto hidden = std::make_shared<RedView>(gfx::Rect{0, 60, 40, 40});
    hidden->setHidden(true);
    auto bordered = std::make_shared<View>(gfx::Rect{60, 60, 40, 40});
    bordered->layer().borderWidth = 4;
    bordered->layer().borderColor = gfx::Color::black();
    for (std::shared_ptr<View> v :
         std::initializer_list<std::shared_ptr<View>>{clipper, faded, hidden, bordered}) {
        root->addSubview(v);
    }

    auto image = snapshot(*root);
    EXPECT_EQ(image->pixel(40, 40).green, 0);            // red inside the clip
    EXPECT_EQ(image->pixel(55, 55).green, 1);            // clipped away: white
    EXPECT_NEAR(image->pixel(80, 20).green, 0.5, 0.02);  // half-faded red over white
    EXPECT_EQ(image->pixel(20, 80).green, 1);            // hidden
    EXPECT_EQ(image->pixel(61, 80).red, 0);              // border
    EXPECT_EQ(image->pixel(80, 80).red, 1);              // inside the border
}

// The start's picture is drawn when asked and written on a thread of its own: once that is done
// the file holds the picture as drawn then, whole, under its name alone; a folder that is not
// there is no picture and no report of one.
TEST_F(SnapshotTest, APictureWrittenOnItsOwnThreadIsTheOneDrawnAndWholeOnceDone) {
    kvtest::TempDir folder;
    auto root = std::make_shared<View>(gfx::Rect{0, 0, 60, 40});
    root->setBackgroundColor(gfx::Color::rgb(1, 0, 0));
    int reported = 0;
    auto written = writeSnapshotPngAsync(*root, folder / "window.png", 2, [&] { ++reported; });
    root->setBackgroundColor(gfx::Color::rgb(0, 0, 1));
    ASSERT_TRUE(written.get());
    EXPECT_EQ(reported, 1);
    const auto image = gfx::Image::fromFile((folder / "window.png").string(), 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 120);
    EXPECT_EQ(image->pixel(30, 20).red, 1);
    EXPECT_EQ(image->pixel(30, 20).green, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    auto nowhere =
        writeSnapshotPngAsync(*root, folder / "gone" / "window.png", 1, [&] { ++reported; });
    EXPECT_FALSE(nowhere.get());
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A start that draws the picture already in the file leaves the file as it is; a file cut
// short, or of other pixels, is written again whole.
TEST_F(SnapshotTest, TheSamePictureLeavesAWholeFileAsItIs) {
    kvtest::TempDir folder;
    const auto path = folder / "window.png";
    auto root = std::make_shared<View>(gfx::Rect{0, 0, 60, 40});
    root->setBackgroundColor(gfx::Color::rgb(1, 0, 0));
    ASSERT_TRUE(writeSnapshotPng(*root, path.string()));
    const auto whole = std::filesystem::file_size(path);
    const auto longAgo = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    const auto writeAgain = [&] {
        std::filesystem::last_write_time(path, longAgo);
        ASSERT_TRUE(writeSnapshotPng(*root, path.string()));
    };

    writeAgain();
    EXPECT_EQ(std::filesystem::last_write_time(path), longAgo);
    EXPECT_EQ(std::filesystem::file_size(path), whole);

    std::filesystem::resize_file(path, whole / 2);
    writeAgain();
    EXPECT_NE(std::filesystem::last_write_time(path), longAgo);
    EXPECT_EQ(std::filesystem::file_size(path), whole);
    auto image = gfx::Image::fromFile(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(30, 20).red, 1);

    root->setBackgroundColor(gfx::Color::rgb(0, 0, 1));
    writeAgain();
    EXPECT_NE(std::filesystem::last_write_time(path), longAgo);
    image = gfx::Image::fromFile(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(30, 20).red, 0);
    EXPECT_EQ(image->pixel(30, 20).blue, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(SnapshotTest, LabelShrinksToFitItsWidthDownToItsLimit) {
    // The fixed measurer gives each character half the font size.
    Label label(gfx::Rect{0, 0, 50, 20});
    label.setText("0123456789");
    label.setFont(gfx::Font::system(20));
    EXPECT_EQ(label.fittedFont().size, 20);
    label.setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(label.fittedFont().size, 10);
    label.setMinimumScaleFactor(0.75);
    EXPECT_EQ(label.fittedFont().size, 15);
    // Over two lines the words wrap whole at the full size, and a word wider than the label
    // shrinks it only as far as the word needs.
    label.setNumberOfLines(2);
    label.setFrame({0, 0, 50, 48});
    label.setText("01234 56789");
    EXPECT_EQ(label.fittedFont().size, 20);
    label.setText("0123456789");
    EXPECT_EQ(label.fittedFont().size, 10);
}

TEST_F(SnapshotTest, LabelShrinksNoFurtherThanAReadableSizeWhateverItsLimit) {
    // At 6 points the text would fit 30 points; it is cut at 9 instead.
    Label label(gfx::Rect{0, 0, 30, 20});
    label.setText("0123456789");
    label.setFont(gfx::Font::system(20));
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0);
    EXPECT_EQ(label.fittedFont().size, 9);
    label.setFont(gfx::Font::system(8));
    EXPECT_EQ(label.fittedFont().size, 8);
}
