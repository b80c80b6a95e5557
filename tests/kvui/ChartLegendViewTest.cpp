/*
 * Checks where a chart legend places its swatches and names, which colours it uses and what it
 * paints. Text widths come from a fixed measurer, so every expected position can be worked out by
 * hand. Most tests build a three-item legend, change its optional fields and ask for the placement
 * again, which follows the current fields; two others paint the legend to a canvas and load one
 * from a layout file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/ui/ChartLegendView.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/Outlet.h"
#include "tests/support/TempDir.h"

namespace {

// Names are measured at 7 points a character (bold 14 at half its size).
class ChartLegendViewTest : public ::testing::Test {
  protected:
    // The measurer is a global pointer to a member of this fixture; TearDown must clear it before
    // the fixture is destroyed, or later code would measure through a dangling pointer.
    void SetUp() override { gfx::setTextMeasurer(&measurer); }
    void TearDown() override { gfx::setTextMeasurer(nullptr); }

    std::unique_ptr<ChartLegendView> legend(double width, double height) {
        auto made = std::make_unique<ChartLegendView>(gfx::Rect{0, 0, width, height});
        auto& v = *made;
        v.names = std::vector<std::string>{"Total (T)", "Cardio (C)", "T-C"};
        v.colors = std::vector<gfx::Color>{gfx::Color::rgb(0, 1, 0), gfx::Color::rgb(0, 0, 1),
                                           gfx::Color::rgb(1, 0, 0)};
        return made;
    }

    gfx::FixedTextMeasurer measurer;
};

}  // namespace

TEST_F(ChartLegendViewTest, TopOfTheSwatchRowByValueRows) {
    struct Case {
        const char* name;
        bool values1, values2;
        double height, y0;
    };
    // How many value rows are filled decides the top, not which: in a 60-point view either row
    // alone gives 12 and both together give 0.
    for (const auto& c :
         {Case{"NamesOnly", false, false, 20, 2}, Case{"FirstRow", true, false, 60, 12},
          Case{"SecondRowOnly", false, true, 60, 12}, Case{"BothRows", true, true, 60, 0}}) {
        auto owner = legend(300, c.height);
        auto& v = *owner;
        if (c.values1) v.values1 = std::vector<std::string>{"1:00"};
        if (c.values2) v.values2 = std::vector<std::string>{"300"};
        EXPECT_EQ(v.placement(v.frame().size()).y0, c.y0) << c.name;
    }
}

TEST_F(ChartLegendViewTest, ItemsStepByNameOrWiderSecondRowValue) {
    auto owner = legend(600, 20);
    auto& v = *owner;
    // "Total (T)" 63, "Cardio (C)" 70: each next x is the name's width plus 35.
    EXPECT_EQ(v.placement(v.frame().size()).xs, (std::vector<double>{0, 98, 203}));
    // At 25 characters this value is 175 wide, far more than the 63 of the name above it, yet it
    // doesn't move the next item. A second-row value does: 182 + 35 = 217, then 217 + 70 + 35 =
    // 322.
    v.values1 = std::vector<std::string>{"a much longer first value"};
    EXPECT_EQ(v.placement(v.frame().size()).xs, (std::vector<double>{0, 98, 203}));
    v.values2 = std::vector<std::string>{"a much longer second value"};  // 182 wide
    EXPECT_EQ(v.placement(v.frame().size()).xs, (std::vector<double>{0, 217, 322}));
    // More colours than names: only the common count.
    v.names = std::vector<std::string>{"Total (T)"};
    EXPECT_EQ(v.placement(v.frame().size()).xs.size(), 1u);
    // Names without colours give no items at all, since the common count is then zero.
    v.colors.reset();
    EXPECT_TRUE(v.placement(v.frame().size()).xs.empty());
}

// Names longer than the view holds at the usual gaps (a language's own words) close them up.
TEST_F(ChartLegendViewTest, LongNamesCloseTheGapsToEndAtTheEdge) {
    auto owner = legend(230, 20);
    // The overshoot is 244 - 230 = 14, shared by two gaps: 98 - 7 = 91 and 203 - 14 = 189, so the
    // last name ends at 189 + 20 + 21 = 230.
    auto& v = *owner;
    // "T-C" at 203 would end at 244: each gap gives up 7 points.
    EXPECT_EQ(v.placement(v.frame().size()).xs, (std::vector<double>{0, 91, 189}));
    // A wider last value asks for more, but the gaps close no further than 4 points.
    v.values1 = std::vector<std::string>{"", "", "0:00:00"};  // 49 wide
    // At the limit each step is the name's width plus 24, which is 20 for the swatch and its space
    // and 4 for the gap: 63 + 24 = 87, then 87 + 70 + 24 = 181.
    EXPECT_EQ(v.placement(v.frame().size()).xs, (std::vector<double>{0, 87, 181}));
}

TEST_F(ChartLegendViewTest, RightAlignedLastNameEndsAtTheRightEdge) {
    auto owner = legend(306, 20);
    auto& v = *owner;
    v.setContentMode(ui::ContentMode::Right);
    const auto p = v.placement(v.frame().size());
    ASSERT_EQ(p.xs.size(), 3u);
    // A name starts 20 points after its swatch's left edge and this one is 3 characters of 7, so
    // the last swatch must be at 306 - 41 = 265.
    EXPECT_EQ(p.xs.back() + 20 + 3 * 7, 306);
    v.setContentMode(ui::ContentMode::Left);
    EXPECT_EQ(v.placement(v.frame().size()).xs.front(), 0);
}

TEST_F(ChartLegendViewTest, HighlightedTextsTakeTheHighlightColourWithoutShadow) {
    auto owner = legend(300, 20);
    auto& v = *owner;
    v.nameColor = gfx::Color::grey(0.5);
    v.shadowColor = gfx::Color::black();
    EXPECT_EQ(v.inks().name, gfx::Color::grey(0.5));
    EXPECT_EQ(v.inks().value, gfx::Color::black());
    EXPECT_EQ(v.inks().shadow, gfx::Color::black());
    v.highlighted = true;
    EXPECT_EQ(v.inks().name, gfx::Color::white());
    EXPECT_EQ(v.inks().value, gfx::Color::white());
    // The shadow is an empty optional while highlighted, which means none is drawn, rather than a
    // transparent colour.
    EXPECT_FALSE(v.inks().shadow);
    v.highlightedTextColor = gfx::Color::rgb(1, 1, 0);
    EXPECT_EQ(v.inks().name, gfx::Color::rgb(1, 1, 0));
}

TEST_F(ChartLegendViewTest, SwatchIsTheColourInAWhiteBorder) {
    auto owner = legend(300, 20);
    auto& v = *owner;
    gfx::Canvas canvas({300, 20});
    v.drawRect(canvas, v.bounds());
    const auto image = canvas.makeImage();
    // The second swatch at x 98, y 2 to 17.
    EXPECT_EQ(image->pixel(98, 2), gfx::Color::white());
    // The swatch is 15 points square, so its last pixel is at 98 + 14 = 112 and 2 + 14 = 16; the
    // border is one pixel wide.
    EXPECT_EQ(image->pixel(112, 16), gfx::Color::white());
    EXPECT_EQ(image->pixel(99, 3), gfx::Color::rgb(0, 0, 1));
    EXPECT_EQ(image->pixel(105, 9), gfx::Color::rgb(0, 0, 1));
    // Below the swatch the canvas stays transparent: the legend paints no background of its own.
    EXPECT_EQ(image->pixel(105, 18).alpha, 0);
}

TEST_F(ChartLegendViewTest, LayoutFilesHoldTheLegend) {
    // Has to run before the file is loaded, so that the loader knows the type name used in the
    // JSON.
    ChartLegendView::registerLayoutType();
    kvtest::TempDir dir;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before loadFile reads it.
    std::ofstream(dir / "Legend.json") << R"({"root": {"type": "View", "frame": [0, 0, 320, 40],
        "subviews": [{"type": "ChartLegendView", "name": "legend", "frame": [7, 10, 306, 20],
                      "tag": 18, "contentMode": 8}]}})";
    std::shared_ptr<ChartLegendView> legendOutlet;
    std::string error;
    auto layout = ui::LayoutLoader::loadFile((dir / "Legend.json").string(),
                                             {ui::outlet("legend", legendOutlet)}, &error);
    ASSERT_TRUE(layout) << error;
    ASSERT_NE(legendOutlet, nullptr);
    EXPECT_EQ(legendOutlet->tag(), 18);
    EXPECT_EQ(legendOutlet->frame(), (gfx::Rect{7, 10, 306, 20}));
    EXPECT_EQ(legendOutlet->contentMode(), ui::ContentMode::Right);
    // The JSON doesn't ask for clipping; the view sets it itself.
    EXPECT_TRUE(legendOutlet->clipsToBounds());
}
