#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/history/CardioLogHtml.h"
#include "Classes/history/CardioStats.h"
#include "Classes/history/WkDayLogEnv.h"
#include "tests/history/HistoryTestDb.h"
#include "tests/history/HtmlCount.h"

namespace {

using kvtest::countOf;

class CardioLogHtmlTest : public kvtest::HistoryTestDb {
  protected:
    void SetUp() override {
        HistoryTestDb::SetUp();
        // The pictures' folder holds a small picture of the first exercise only.
        std::filesystem::create_directory(dir / "res");
        std::ofstream(dir / "res" / "ex20s.jpg", std::ios::binary) << "pic";
        env.kv = kv.get();
        env.fmtDtWdMed = "yyyy-MM-dd EEE";
        env.windowWidth = 375;
        env.pathRes = (dir / "res").string();
        env.fileTabName = "File 2 <Ann>";
        env.now = 1000;
        stats.tmFrom = local(2024, 6, 1);
        stats.tmTo = local(2024, 6, 14);
        const auto row = addExercise(20, 4, "Rowing");
        const auto curl = addExercise(21, 4, "Curl <5 kg> & press");
        stats.processLogDay(
            storedSession(local(2024, 6, 3),
                          {cardioMove(row, 1800, 210.4, 5, 1), cardioMove(curl, 95, 0, 2, 1),
                           cardioMove(curl, 60, 0, 300, 5), cardioMove(curl, 60, 0, 400, 7)})
                .get());
        stats.processLogDay(storedSession(local(2024, 6, 5), {cardioMove(row, 3725, 400, 800, 5),
                                                              cardioMove(row, 60, 0, 3, 0)})
                                .get());
        stats.processEnd();
    }
    std::string page(bool interactive, int withPics) {
        std::string html;
        CardioLogHtml::append(html, env, interactive, withPics, stats);
        return html;
    }

    // Compares with the golden file; KV_UPDATE_GOLDEN=1 rewrites it instead.
    static void expectGolden(const std::string& text, const std::string& name) {
        const auto path = std::filesystem::path(KV_SOURCE_DIR) / "tests/history/golden" / name;
        if (std::getenv("KV_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
        std::ifstream in(path, std::ios::binary);
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << name;
    }

    WkDayLogEnv env;
    CardioStats stats;
};

}  // namespace

TEST_F(CardioLogHtmlTest, TheDarkScreenPageMatchesTheGoldenFile) {
    env.scheme = 3;
    env.blueTextRgb = 0xa4c2f0;
    expectGolden(page(true, 0), "CardioLogScreenDark.html");
}

TEST_F(CardioLogHtmlTest, AFileWithEmbeddedPicturesMatchesTheGoldenFile) {
    expectGolden(page(false, 3), "CardioLogFilePics.html");
}

TEST_F(CardioLogHtmlTest, RowsLinksAndTotals) {
    for (bool interactive : {true, false}) {
        const auto html = page(interactive, 0);
        EXPECT_EQ(html.rfind("<html><head>", 0), 0u);
        EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
        // Links to the exercises on screen only.
        EXPECT_EQ(countOf(html, "end:ex:"), interactive ? 2 : 0);
        if (interactive) {
            EXPECT_NE(html.find("<a href=end:ex:20>Rowing</a>"), std::string::npos);
        }
        // One row per exercise with three values, after three total rows.
        EXPECT_EQ(countOf(html, "vertical-align:top; text-align:right;"), 6);
        EXPECT_EQ(countOf(html, "padding:0px 0px 0px 20px; text-align:right"), 3);
        EXPECT_EQ(countOf(html, "<tr>"), 7);
        EXPECT_EQ(countOf(html, "</tr>"), 7);
        // The session counts close their span.
        EXPECT_EQ(countOf(html, "(Sessions: "), 2);
        EXPECT_EQ(countOf(html, "<span/>"), 0);
        EXPECT_EQ(countOf(html, "<span "), countOf(html, "</span>"));
        // Every rendering folds the same sums: metres into kilometres, the yards apart.
        EXPECT_NE(html.find(">2.3 kilometres<br> + 400 yards</td>"), std::string::npos);
        // Times read as every other screen writes them for their length.
        EXPECT_NE(html.find(">3:35</td>"), std::string::npos);
        EXPECT_NE(html.find(">1:33:05</td>"), std::string::npos);
        // A name as typed, never as markup; so is the file's name on the title.
        EXPECT_NE(html.find("Curl &lt;5 kg&gt; &amp; press"), std::string::npos);
        EXPECT_EQ(html.find("<5 kg>"), std::string::npos);
        EXPECT_EQ(html.find("<Ann>"), std::string::npos);
        EXPECT_EQ(html.find("File 2 &lt;Ann&gt;") != std::string::npos, !interactive);
    }
}

TEST_F(CardioLogHtmlTest, PicturesArePathsAddressesOrEmbedded) {
    env.vendorBaseUrl = "https://pics.example";
    const std::string file = (dir / "res" / "ex20s.jpg").string();
    const struct {
        int withPics;
        std::string src;
    } cases[] = {{1, "<img src='" + KVUtils::urlOfPath(file) + "'/>"},
                 {2, "<img src='https://pics.example/expics/20_1t.jpg'/>"},
                 {3, "<img src='data:image/jpg;base64,cGlj'/>"}};
    for (const auto& c : cases) {
        const auto html = page(false, c.withPics);
        EXPECT_NE(html.find(c.src), std::string::npos) << c.withPics;
        // The second exercise has no picture file; the vendor has one of every built-in.
        EXPECT_EQ(countOf(html, "<img "), c.withPics == 2 ? 2 : 1) << c.withPics;
    }
    EXPECT_EQ(page(false, 0).find("<img"), std::string::npos);
    // An empty file is no picture either.
    std::ofstream(dir / "res" / "ex21s.jpg", std::ios::binary).flush();
    EXPECT_EQ(countOf(page(false, 3), "<img "), 1);
    EXPECT_EQ(countOf(page(false, 1), "<img "), 2);
}

TEST_F(CardioLogHtmlTest, NoCardioExerciseWritesNothing) {
    CardioStats empty;
    std::string html = "x";
    CardioLogHtml::append(html, env, true, 1, empty);
    EXPECT_EQ(html, "x");
}
