/*
 * Checks how CmpPage turns the numbers of users per value into bars, axis labels, chart pictures
 * and an HTML page. The first tests call the static steps alone: barsFor chooses the scale, barOf
 * places a value, drawn leaves out trimmed values, labelLeft and axisMarks place the labels. The
 * later ones let htmlForVals build a page, which writes its pictures to env.chartFolder, and read
 * them back through charts to check sizes and pixels. The fixture changes the shared main bundle's
 * path and language for each test and restores them.
 */
#include "Classes/history/CmpPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/Image.h"
#include "tests/history/HtmlCount.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Values 0 to 20: `edge` users at 0 and 1 each, `middle` at 2 to 17 each, one at 18, 19 and 20.
CmpValueMap cmpSpread(int edge0, int edge1, int middle) {
    CmpValueMap map{{0, edge0}, {1, edge1}, {18, 1}, {19, 1}, {20, 1}};
    for (int v = 2; v <= 17; ++v) map[v] = middle;
    return map;
}

// A value set whose every team has the same values in every kind.
CmpValueSet cmpSetOf(const CmpValueMap& team) {
    // Each kind gets seven maps: the six teams, then their sum. A value with 10 users in every
    // team has 60 in the last.
    CmpValueSet set;
    for (auto& maps : set) {
        CmpValueMap all;
        for (int t = 0; t < 6; ++t) {
            maps.push_back(team);
            for (const auto& [v, n] : team) all[v] += n;
        }
        maps.push_back(all);
    }
    return set;
}

class CmpPageTest : public ::testing::Test {
  protected:
    CmpPageTest() {
        auto& b = fnd::Bundle::main();
        savedPath = b.resourcePath();
        savedLang = b.language();
        b.setResourcePath(KV_BUNDLE_DIR);
        b.setLanguage("en");
        fs::create_directories(dir.path() / "kvteam");
        env.chartFolder = dir.path() / "kvteam" / "graph";
        env.windowWidth = 320;
        env.now = 800000000.5;
        env.globePicture = fs::path(KV_BUNDLE_DIR) / "WPicGlobeBWS.png";
        env.measurer = &measurer;
        mine = {50, 80, 65, "50", "80", "65"};
    }
    ~CmpPageTest() override {
        fnd::Bundle::main().setResourcePath(savedPath);
        fnd::Bundle::main().setLanguage(savedLang);
    }

    // The chart pictures the page shows, in order.
    std::vector<std::shared_ptr<gfx::Image>> charts(const std::string& html) const {
        std::vector<std::shared_ptr<gfx::Image>> images;
        const std::string mark = "<img src='";
        for (size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at + 1)) {
            const size_t start = at + mark.size();
            // The temporary folder's path needs no escapes.
            images.push_back(
                gfx::Image::fromFile(html.substr(start, html.find('\'', start) - start)));
        }
        return images;
    }

    std::string savedPath, savedLang;
    kvtest::TempDir dir;
    gfx::FixedTextMeasurer measurer;
    CmpPage::Env env;
    CmpOwnValues mine;
};

TEST_F(CmpPageTest, BarsFollowTheSpreadOfTheValues) {
    CmpValueMap distinct;
    for (int v = 0; v < 120; ++v) distinct[v + 0.2] = 10;
    // In these cases n is the whole part of the span plus one, held to 30: 62.5 - 60 = 2.5 gives
    // 3, 30 - 10 = 20 gives 21, and a span of 100 gives 30 instead of 101. Rounding is on for the
    // spans above 10.
    const struct {
        const char* what;
        CmpValueMap all;
        int n;
        bool rounded;
    } cases[] = {
        {"120 distinct values", distinct, 30, true},
        {"span of 10", {{60, 1}, {60.5, 2}, {61, 1}, {62.5, 1}, {70, 3}}, 11, false},
        {"a span below 3", {{60, 1}, {60.5, 2}, {62.5, 1}}, 3, false},
        {"a span above 10 with few values", {{10, 1}, {10.4, 1}, {30, 2}}, 21, true},
        {"six weights over 24 kg",
         {{70, 3}, {75, 1}, {80, 2}, {85, 1}, {90, 1}, {94, 1}},
         25,
         true},
        {"few values over a wide span", {{0, 1}, {50, 1}, {100, 1}}, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bars = CmpPage::barsFor(c.all);
        ASSERT_TRUE(bars);
        EXPECT_EQ(bars->n, c.n);
        EXPECT_EQ(bars->rounded, c.rounded);
        // Trimming moves lo and hi inwards, so some values no longer have a place to compare.
        if (bars->trimmed) continue;
        // Each value's bar stands over the value's place on the axis, which spans lo to hi + 1:
        // within one bar's pitch of it.
        const double pitch = (bars->hi + 1 - bars->lo) / bars->n;
        for (const auto& [value, count] : c.all)
            EXPECT_NEAR(bars->lo + CmpPage::barOf(value, *bars) * pitch, value, pitch) << value;
    }
    // Eleven bars from 60 to 71 give a pitch of 1: 70 stands in the last bar, 10, and 62.5,
    // halfway between bars 2 and 3, goes to 3.
    const auto ten = CmpPage::barsFor(cases[1].all);
    EXPECT_EQ(CmpPage::barOf(70, *ten), 10);
    EXPECT_EQ(CmpPage::barOf(62.5, *ten), 3);
    EXPECT_EQ(CmpPage::barOf(60, *ten), 0);

    // One value has no span and an empty map has nothing to draw, so neither gives bars.
    EXPECT_FALSE(CmpPage::barsFor({{50, 3}}));
    EXPECT_FALSE(CmpPage::barsFor({}));
}

TEST_F(CmpPageTest, ThinOuterBarsAreTrimmed) {
    // The first bar holds the users at 0 and 1, the top bar the one user each at 18, 19 and 20.
    // The limits are 20 / 10 = 2 and 60 / 15 = 4: 1 + 1 goes, 2 + 2 goes together with the top
    // bar's 3, and 2 + 3 = 5 stays.
    const struct {
        const char* what;
        CmpValueMap all;
        double lo, hi;
        bool kept0;
    } cases[] = {
        // The tallest bar 20 users: a bar of up to 2 goes; the top bar has 3.
        {"a tenth", cmpSpread(1, 1, 10), 1.05, 20, false},
        // The tallest bar 60: up to 4 goes, so both ends.
        {"a fifteenth", cmpSpread(2, 2, 30), 1.05, 17.85, false},
        {"a fifteenth, kept", cmpSpread(2, 3, 30), 0, 17.85, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bars = CmpPage::barsFor(c.all);
        ASSERT_TRUE(bars);
        EXPECT_EQ(bars->n, 10);
        EXPECT_NEAR(bars->lo, c.lo, 1e-9);
        EXPECT_NEAR(bars->hi, c.hi, 1e-9);
        const CmpValueMap drawn = CmpPage::drawn(c.all, *bars);
        EXPECT_EQ(drawn.count(0) == 1, c.kept0);
        EXPECT_EQ(drawn.count(20) == 1, c.hi >= 20);
    }
}

TEST_F(CmpPageTest, LabelsCentreOnTheirTicksInsideThePicture) {
    // A label starts at x - width / 2 and is held between the margin at -30 and the right edge at
    // 274. 0 - 35 becomes -30; 270 - 7 = 263 becomes 274 - 14 = 260. At 272 the shift of 5 is
    // still accepted, while at 273 a shift of 6 gives no label.
    const struct {
        double x, width;
        std::optional<double> left;
    } cases[] = {{3, 14, -4},    {0, 70, -30},   {100, 14, 93},
                 {270, 14, 260}, {272, 14, 260}, {273, 14, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(CmpPage::labelLeft(c.x, c.width, 274), c.left);
    }
}

TEST_F(CmpPageTest, AxisLabelsStandApartUnderTheirTicks) {
    const struct {
        const char* what;
        // The third number is the step, (hi + 1 - lo) / n: (81 + 1 - 70) / 10 = 1.2.
        CmpPage::Bars bars;
        double plot;
    } cases[] = {
        // One value a tick, 21.5 points apart: a label's width and its spacing.
        {"the first tick at the plot's left edge", {70, 81, 1.2, 10, true, false}, 258},
        // Labels of two decimals where the step was made for whole numbers.
        {"a span of 3", {70, 73, 1, 4, false, false}, 274},
        {"a wide plot", {40, 100, 6.1, 10, true, false}, 722},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto marks = CmpPage::axisMarks(c.bars, 0, c.plot, measurer);
        ASSERT_GE(marks.size(), 2u);
        // The first tick's label is centred on it, reaching into the margin left of the plot.
        ASSERT_TRUE(marks[0].left);
        EXPECT_EQ(*marks[0].left, std::trunc(marks[0].x - marks[0].width / 2));
        const CmpPage::AxisMark* before = nullptr;
        int shown = 0;
        for (const auto& mark : marks) {
            // A tick may go without a label; it is skipped, and the gap is measured from the last
            // label shown.
            if (!mark.left) continue;
            ++shown;
            EXPECT_GE(*mark.left, -30) << mark.text;
            EXPECT_LE(*mark.left + mark.width, c.plot) << mark.text;
            if (before)
                EXPECT_GE(*mark.left, *before->left + before->width + 2)
                    << before->text << " and " << mark.text;
            before = &mark;
        }
        EXPECT_GE(shown * 2, static_cast<int>(marks.size()));
    }
}

TEST_F(CmpPageTest, BriefPageShowsTheDefaultKindForAllUsers) {
    const CmpValueSet set = cmpSetOf(cmpSpread(3, 3, 10));
    // Kind 2, the average, is the one shown; dtlLvl keeps its default here, which leaves out the
    // teams and their legend.
    const std::string html = CmpPage::htmlForVals(set, "Max <weight>", 0, mine, 2, env);

    EXPECT_EQ(kvtest::countOf(html, "class=pOthers"), 1);
    EXPECT_NE(html.find(fnd::localized("srvStatsAvg") + ": <span class=spnAvg>65</span>"),
              std::string::npos);
    EXPECT_NE(html.find("Max &lt;weight&gt;"), std::string::npos);
    EXPECT_NE(html.find("<a href='cmpmore:'>"), std::string::npos);
    EXPECT_EQ(html.find(fnd::localized("srvStatsTeamsHdr")), std::string::npos);
    const auto images = charts(html);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_TRUE(images[0]);
    // One row: 304 points wide, 60 + 25 high.
    EXPECT_EQ(images[0]->pixelWidth(), 304);
    EXPECT_EQ(images[0]->pixelHeight(), 85);
    // The name is made of cmp, the kind 2 and env.now with six decimals, and the path is written
    // as a URL.
    EXPECT_NE(html.find("<p class=pImg><img src='" + KVUtils::urlOfPath(env.chartFolder.string()) +
                        "/cmp2800000000.500000.png'></p><hr>"),
              std::string::npos);
}

TEST_F(CmpPageTest, DetailedPageDrawsEveryKindAndTeamWithTheLegend) {
    env.dtlLvl = 2;
    const CmpValueSet set = cmpSetOf(cmpSpread(3, 3, 10));
    // A page built before leaves no picture behind.
    CmpPage::htmlForVals(set, "Max", 0, mine, 1, env);
    const std::string html = CmpPage::htmlForVals(set, "Max", 0, mine, 1, env);

    EXPECT_EQ(kvtest::countOf(html, "class=pOthers"), 3);
    EXPECT_LT(html.find("spnMin"), html.find("spnMax"));
    EXPECT_LT(html.find("class=spnMax"), html.find("class=spnAvg"));
    const auto images = charts(html);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(env.chartFolder), fs::directory_iterator()), 3);
    ASSERT_TRUE(images[0]);
    // Seven rows.
    EXPECT_EQ(images[0]->pixelHeight(), 7 * 60 + 25);

    // The legend, two teams a row.
    std::vector<size_t> at;
    for (const char* team : {"En", "Ja", "Ru", "Fr", "Es", "De"}) {
        // Adding 32 turns the ASCII capital into a small letter, so En looks up lang_en.
        at.push_back(
            html.find(std::string("<span class=spnTeamLbl>") + team + "</span> " +
                      fnd::localized(std::string("lang_") + char(team[0] + 32) + team[1])));
        EXPECT_NE(at.back(), std::string::npos) << team;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_NE(html.find("</td></tr><tr><td class=tdTeam><span class=spnTeamLbl>Ru"),
              std::string::npos);
}

TEST_F(CmpPageTest, ChartShowsBarsTheUsersLineAndTheAxis) {
    const CmpValueSet set = cmpSetOf(cmpSpread(3, 3, 10));
    // The values run from 0 to 20. An average of 0 draws no line although it lies on the axis, and
    // 21 is past the top value.
    const struct {
        double avg;
        bool line;
    } cases[] = {{10, true}, {0, false}, {21, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.avg);
        mine.avg = c.avg;
        const auto images = charts(CmpPage::htmlForVals(set, "Max", 0, mine, 2, env));
        ASSERT_EQ(images.size(), 1u);
        const gfx::Image& png = *images[0];
        const int h = png.pixelHeight();
        // The user's line between the axis and the bars, in the average's green.
        const double scale = 274.0 / 21;
        // The plot starts 30 points in and spreads 21 units, 20 + 1 - 0, over 274 points: 10 gives
        // 30 + 130 = 160.
        const int x = 30 + static_cast<int>(std::trunc(c.avg * scale));
        const gfx::Color line = png.pixel(x, h - 23);
        EXPECT_EQ(line.green > 0.7 && line.red < 0.2, c.line) << line.red << " " << line.green;
        // The axis is grey; the white background above the bars.
        EXPECT_NEAR(png.pixel(200, h - 20).red, 0.5, 0.02);
        EXPECT_EQ(png.pixel(200, 2).red, 1.0);
        // A tallest bar of the all-users row rises 51 points in the average's colour.
        const gfx::Color bar = png.pixel(60, h - 25 - 40);
        // x = 60 is 30 points into the plot, about value 2.3, where the bar has full middle
        // counts; 40 points up is still inside its 51.
        EXPECT_GT(bar.green, bar.red);
    }
}

TEST_F(CmpPageTest, NoDataSaysSo) {
    // No set at all and a set with a single value get different messages: the second has users but
    // no range to draw.
    const std::string none = CmpPage::htmlForVals(std::nullopt, "Max", 0, mine, 1, env);
    EXPECT_NE(none.find("<p class=pNoData>" + fnd::localized("srvStatsNoData") + "</p>"),
              std::string::npos);
    EXPECT_EQ(none.find("cmpmore:"), std::string::npos);

    const std::string one = CmpPage::htmlForVals(cmpSetOf({{50, 3}}), "Max", 0, mine, 1, env);
    EXPECT_NE(one.find("<p class=pNoRangeData>No statistical data is available</p><hr>"),
              std::string::npos);
    EXPECT_EQ(one.find("<img"), std::string::npos);
}

}  // namespace
