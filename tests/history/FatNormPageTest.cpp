/*
 * Checks the page that rates a body fat percentage against seven norm bounds, from the arithmetic
 * of categories, axis and labels to the finished HTML and bar picture. The plain tests call the
 * static helpers directly. The fixture supplies a temporary folder and a measurer of predictable
 * widths through Env, lets FatNormPage write real PNG files and reads their pixels back, since the
 * ticks and colours can be seen nowhere else.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Classes/entities/KVUtils.h"
#include "Classes/history/FatNormPage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "tests/history/HtmlCount.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::array<double, 7> kNormBounds{10, 14, 18, 22, 26, 28, 30};

// Seven points a character, and the texts it was asked about.
class FatNormLabelMeasurer final : public gfx::TextMeasurer {
  public:
    // Counts bytes, which equals characters for ASCII labels: "35%" is 21 points wide.
    double width(const std::string& utf8, const gfx::Font&) const override {
        texts.push_back(utf8);
        return perChar * static_cast<double>(utf8.size());
    }
    double lineHeight(const gfx::Font& font) const override { return font.size * 1.2; }
    double ascent(const gfx::Font& font) const override { return font.size; }
    double perChar = 7;
    mutable std::vector<std::string> texts;
};

class FatNormPageTest : public ::testing::Test {
  protected:
    // The main bundle is shared by the whole process, so its path and language are kept for
    // TearDown to restore. English is set because the tests compare page texts.
    void SetUp() override {
        auto& b = fnd::Bundle::main();
        savedPath_ = b.resourcePath();
        savedLang_ = b.language();
        b.setResourcePath(KV_BUNDLE_DIR);
        b.setLanguage("en");
        env.tmpFolder = dir.path().string();
        env.measurer = &measurer;
    }
    void TearDown() override {
        fnd::Bundle::main().setResourcePath(savedPath_);
        fnd::Bundle::main().setLanguage(savedLang_);
    }
    // The bar of a percentage on a window of the width, read back.
    std::shared_ptr<gfx::Image> bar(double windowWidth, double fatPcnt, int gender = 0) {
        env.windowWidth = windowWidth;
        // Leaves just this bar's labels in the list, which a test counts afterwards.
        measurer.texts.clear();
        const auto path = (dir / ("bar" + std::to_string(++bars_) + ".png")).string();
        EXPECT_TRUE(FatNormPage::writeBarPicture(path, gender, fatPcnt, kNormBounds, env));
        return gfx::Image::fromFile(path);
    }

    kvtest::TempDir dir;
    FatNormLabelMeasurer measurer;
    FatNormPage::Env env;

  private:
    std::filesystem::path savedPath_;
    std::string savedLang_;
    int bars_ = 0;
};

}  // namespace

TEST(FatNormPage, APercentageRatesInTheFirstCategoryItDoesNotPass) {
    // The first bound behaves differently from the others: exactly 10 is already category 1, while
    // exactly 14 still is and 14.01 moves on to 2. Above the last bound there is no further
    // category, so 31 and 60 stay in 6.
    const struct {
        double pcnt;
        int category;
    } cases[] = {{9.9, 0}, {10, 1}, {14, 1}, {14.01, 2}, {26, 4}, {30, 6}, {31, 6}, {60, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(FatNormPage::categoryOf(c.pcnt, kNormBounds), c.category) << c.pcnt;
}

TEST(FatNormPage, TheAxisEndsAtTheFirstFiveAboveThePercentageAndTheLastBound) {
    // The end lies strictly above the larger of the two numbers: 35 gives 40, not 35, and for 20 %
    // the last bound of 36 decides.
    const struct {
        double pcnt, lastBound;
        int max;
    } cases[] = {{12, 30, 35}, {36, 30, 40}, {35, 30, 40}, {20, 36, 40}, {97, 30, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(FatNormPage::axisMax(c.pcnt, c.lastBound), c.max) << c.pcnt;
}

TEST(FatNormPage, LabelsStayWithinTheBar) {
    // Centring means x - width / 2: 5 - 4 = 1, and 100.4 - 5 = 95.4 comes back as the whole number
    // 95. At 280 a label 30 wide would reach 295, past 290, so it starts at 290 - 30 = 260.
    const struct {
        double x, width, left;
    } cases[] = {
        {5, 8, 1},       // centred on the start
        {5, 12, 0},      // half the width beyond the start: at the start
        {280, 30, 260},  // would pass the right edge: ends on it
        {100.4, 10, 95},
    };
    for (const auto& c : cases) EXPECT_EQ(FatNormPage::labelLeft(c.x, c.width, 290), c.left) << c.x;
}

TEST_F(FatNormPageTest, ThePageHighlightsTheCategoryAndNamesTheBar) {
    env.windowWidth = 320;
    env.scale = 2;
    const auto html = FatNormPage::fatNormHtml(41, 1, 14, kNormBounds, env);
    EXPECT_NE(html.find("Norms for Female, 41 years"), std::string::npos) << html;
    EXPECT_NE(html.find("<img src='WPicFatL1.png'></td><td class=legend1>"), std::string::npos);
    EXPECT_EQ(kvtest::countOf(html, "legend1"), 1);
    EXPECT_EQ(kvtest::countOf(html, "legend0"), 6);
    for (const char* other : {"A", "E", "G", "F", "P", "VP"})
        EXPECT_NE(html.find(std::string("'WPicFat") + other + "0.png'"), std::string::npos);
    // The file name is made of age 41, gender 1 and the percentage with two decimals. The bar is
    // 30 points narrower than the window, 290 by 55, and scale 2 doubles that in pixels.
    const auto path = FatNormPage::barPicturePath(41, 1, 14, env);
    EXPECT_EQ(std::filesystem::path(path).filename(), "fnc41114.00.png");
    EXPECT_NE(html.find("<img src='" + KVUtils::urlOfPath(path) + "' width=290 height=55>"),
              std::string::npos);
    const auto picture = gfx::Image::fromFile(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 580);
    EXPECT_EQ(picture->pixelHeight(), 110);

    // The same age, gender and percentage reuse the picture, whatever the window is now.
    std::ofstream(path, std::ios::trunc) << "kept";
    // A redraw would replace the word just written into the file. Finding it afterwards shows that
    // the picture was left alone, although the new window would give a bar of 384 points.
    env.windowWidth = 414;
    FatNormPage::fatNormHtml(41, 1, 14, kNormBounds, env);
    std::ifstream in(path);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
}

TEST_F(FatNormPageTest, TheLastLabelCarriesThePercentSignAndFineTicksNeedRoom) {
    const struct {
        double window, pcnt;
        int max;
        bool fine;
    } cases[] = {{320, 12, 35, true}, {320, 42, 45, false}, {414, 42, 45, true}};
    for (const auto& c : cases) {
        const auto image = bar(c.window, c.pcnt);
        ASSERT_TRUE(image);
        ASSERT_EQ(measurer.texts.size(), static_cast<size_t>(c.max / 5 + 1)) << c.window;
        EXPECT_EQ(measurer.texts.front(), "0");
        EXPECT_EQ(measurer.texts.back(), std::to_string(c.max) + "%");
        // The fine tick of 1 % reaches from 20 points above the bottom down to 18.5.
        const double w = std::trunc(c.window - 30);
        // One percent takes (w - 15) / max points: 275 / 35 = 7.9 and 369 / 45 = 8.2 leave room
        // for fine ticks, 275 / 45 = 6.1 does not. The column to the left is read as well, because
        // a line centred on x can cover either side.
        const int x = static_cast<int>(std::round(5 + (w - 15) / c.max));
        bool drawn = false;
        for (int dx = -1; dx <= 0; ++dx) drawn = drawn || image->pixel(x + dx, 55 - 20).alpha > 0;
        EXPECT_EQ(drawn, c.fine) << c.window << " " << c.pcnt;
    }
}

TEST_F(FatNormPageTest, AnyGenderButMaleGetsTheWomensBoundsAndWhiteBand) {
    env.windowWidth = 320;
    for (const int age : {25, 45}) {
        for (const double pcnt : {16.0, 24.0, 33.0}) {
            const auto asWoman = FatNormPage::fatNormHtmlForAge(age, 1, pcnt, env);
            auto asTwo = FatNormPage::fatNormHtmlForAge(age, 2, pcnt, env);
            // Only the heading names the gender as it was given; the bar's file differs too.
            const auto strip = [](std::string html) {
                // Cuts away the heading and what follows the table, the two parts that may differ.
                html.erase(0, html.find("<table"));
                return html.substr(0, html.find("<p>"));
            };
            EXPECT_EQ(strip(asTwo), strip(asWoman)) << age << " " << pcnt;
        }
    }
    // Between 2 and 7 % a man's bar already turns towards the first colour, a woman's is white.
    const double x = 5 + 5 * (290.0 - 15) / 35;
    // The last bound of 30 puts the axis end at 35, so 5 % lies at x = 44.3 and column 44 is read,
    // well inside the band from 2 to 7 %.
    for (const int gender : {0, 2}) {
        const auto c = bar(320, 12, gender)->pixel(static_cast<int>(x), 10);
        EXPECT_EQ(c.red == 1 && c.green == 1 && c.blue == 1, gender != 0) << gender;
    }
}
