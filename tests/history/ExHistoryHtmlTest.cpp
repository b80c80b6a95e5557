/*
 * Renders an exercise's past moves as an HTML table and checks the markup, partly as exact text
 * and partly cell by cell. ExHistoryHtml gives a column to each move, preceded by a side column of
 * labels and, if asked, a routine's planned move. render() appends the fragment and checks its
 * frame, and rowsOf() cuts it into cells, so the tests can address a cell by row and position.
 * Positions shift with spans: a cell that spans rows is listed just in the row where it starts.
 */
#include "Classes/history/ExHistoryHtml.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/FontCoverage.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// One th or td: its tag, its class, its colour without the # sign, and its inner markup. An absent
// attribute is empty, and an absent colspan counts as 1.
struct Cell {
    std::string tag, cls, bg, body;
    int colspan = 1;
};
using Rows = std::vector<std::vector<Cell>>;

// Returns the pattern's first group, so a pattern passed in needs one; without a match the result
// is empty.
std::string attr(const std::string& attrs, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(attrs, m, std::regex(pattern)) ? m[1].str() : std::string();
}

// The rows of the first table of the fragment, cell by cell.
Rows rowsOf(const std::string& html) {
    // Stays empty if the fragment has no table body, so callers check the number of rows before
    // they index into them.
    Rows rows;
    const auto begin = html.find("<tbody>");
    const auto end = html.find("</tbody>");
    if (begin == std::string::npos || end == std::string::npos) return rows;
    const std::string body = html.substr(begin, end - begin);
    // The back reference \1 ends a cell at the closing tag of its own kind, and the lazy middle
    // part stops at the first such tag. [\s\S] also takes line breaks, which a dot would not
    // match.
    const std::regex cellRe(R"(<(td|th)([^>]*)>([\s\S]*?)</\1>)");
    size_t at = 0;
    while ((at = body.find("<tr>", at)) != std::string::npos) {
        const size_t close = body.find("</tr>", at);
        const std::string row = body.substr(at, close - at);
        auto& cells = rows.emplace_back();
        for (auto it = std::sregex_iterator(row.begin(), row.end(), cellRe);
             it != std::sregex_iterator(); ++it) {
            Cell c{(*it)[1].str(), attr((*it)[2].str(), R"(class=(\w+))"),
                   attr((*it)[2].str(), R"(bgcolor="#(\w+)\")"), (*it)[3].str()};
            const std::string span = attr((*it)[2].str(), R"(colspan=(\d+))");
            if (!span.empty()) c.colspan = std::stoi(span);
            cells.push_back(c);
        }
        // Continuing from the end of this row makes the next search find the following one.
        at = close;
    }
    return rows;
}

// Counts matches at any position, so a part that is the beginning of a longer name needs a closing
// character, as in "class=vall ".
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string text(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

class ExHistoryHtmlTest : public ::testing::Test {
  protected:
    // The locale is process-wide: the old one is kept before en_US is set, and the destructor puts
    // it back for the tests that follow.
    ExHistoryHtmlTest() : ctx(KV_BUNDLE_DIR), locale(fnd::Locale::current()) {
        fnd::Locale::setCurrent("en_US");
        // Dates are counted from the start of the model's current year, as the year is left out of
        // the heads for moves of that year.
        yearStart = WsUtils::boundariesOfYear(ctx.model().tdYear()).start;
    }
    ~ExHistoryHtmlTest() override { fnd::Locale::setCurrent(locale); }

    static std::shared_ptr<Exercise> exercise(int type, int32_t logvals) {
        auto ex = std::make_shared<Exercise>();
        ex->idn = 77;
        ex->name = "Press";
        ex->exType = type;
        ex->logvals = logvals;
        return ex;
    }
    // Noon of day `day` (0 the first) of this year.
    double dayOfYear(int day) const { return yearStart + day * 86400.0 + 12 * 3600.0; }

    // Builds a move with number 1, weights in kilograms and one set per pair of weight and
    // repetitions. It is not saved; the renderer works on the objects it is handed.
    std::shared_ptr<WMove> weights(double date, const std::vector<std::pair<double, double>>& sets,
                                   const std::shared_ptr<Exercise>& ex) {
        auto m = std::make_shared<WMove>(date, 1, ex);
        m->wgtunit = 1;
        m->sets.emplace();
        for (const auto& [w, r] : sets) {
            auto s = std::make_shared<WSet>();
            s->weight = w;
            s->reps = r;
            m->sets->push_back(s);
        }
        return m;
    }

    std::string render(const Exercise& ex, const std::vector<std::shared_ptr<WMove>>& history,
                       const ExHistoryHtml::Options& o) {
        // Starting with text already in the string shows that append() adds to it and does not
        // replace it.
        std::string html = "<p>";
        // The two fixed patterns are the head with the year and without it, which keeps these
        // tests independent of the locale's date order.
        ExHistoryHtml(&ctx.model(), {"yyyy-MM-dd EEE", "MM-dd EEE"}).append(ex, history, o, html);
        EXPECT_EQ(html.rfind("<p><div class=tblStats><table", 0), 0u) << html;
        // The closing tags are 8 + 8 + 6 = 22 characters long.
        EXPECT_EQ(html.substr(html.size() - 22), "</tbody></table></div>");
        return html;
    }

    kvtest::TestScreenContext ctx;
    std::string locale;
    double yearStart = 0;
};

// The shade depends on the row and the number of rows. Up to 4 rows use 2 x row + 1, so row 3 gets
// 7; 5 to 7 rows use row + 1; from 8 rows on it is the row itself, capped at 7. The routine's
// column is -1 and has to count as odd, although -1 % 2 is -1 in C++.
TEST(ExHistoryColors, PaletteByColumnParityAndShadeByRowAndRowCount) {
    struct Case {
        int column, set, setCount;
        const char* color;
    } cases[] = {
        {-1, 0, 3, "c8e9fa"},                       // routine column: palette A, shade 1
        {0, 0, 3, "d4e4ed"},                        // even column: palette B
        {1, 1, 3, "afe0fa"},                        // up to 4 rows take every second shade: 3
        {2, 3, 4, "9cc4da"},                        // 7
        {0, 4, 5, "afcfe1"},                        // 5 to 7 rows: shades 1 to 7
        {1, 1, 6, "bce4fa"},  {0, 0, 8, "e0ecf3"},  // 8 rows and more: shades 0 to 7
        {3, 9, 10, "7dcefa"},                       // rows beyond the eighth repeat shade 7
        {1, 1, 8, "c8e9fa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExHistoryHtml::colorForDate(c.column, c.set, c.setCount), c.color)
            << c.column << " " << c.set << " " << c.setCount;
}

// Compares the whole markup, so a changed space, attribute order or colour shows up here first.
// Day 1 is 2 January, hence 01-02. The heads take the shade of row 1 and the single set that of
// row 0, and as the only set it is also the best.
TEST_F(ExHistoryHtmlTest, OneLoggedSetGivesThisTable) {
    auto ex = exercise(2, 1 | 2);
    auto m = weights(dayOfYear(1), {{100, 5}}, ex);
    m->descr = "ok";
    ExHistoryHtml::Options o;
    o.linkNote = true;
    o.linkCopy = true;
    // The weekday depends on the current year, so it is worked out from the date.
    const std::string weekday = fnd::DateFormatter::withPattern("EEE").format(m->date);
    // A note's link names its move by date in whole seconds and move number.
    const std::string key = std::to_string(static_cast<long long>(m->date)) + ":1";
    EXPECT_EQ(
        render(*ex, {m}, o),
        "<p><div class=tblStats><table class=tblhist cellpadding=0 cellspacing=0><tbody>"
        "<tr><th rowspan=2 bgcolor=\"#afe0fa\">S</th>"
        "<th colspan=2 bgcolor=\"#c2dae7\">01-02 " +
            weekday +
            "</th></tr>"
            "<tr><th bgcolor=\"#c2dae7\">&nbsp;kg</th><th bgcolor=\"#c2dae7\">&nbsp;Reps</th></tr>"
            "<tr><th bgcolor=\"#c8e9fa\">1</th><td class=valrb bgcolor=\"#d4e4ed\">100</td>"
            "<td class=vallb bgcolor=\"#d4e4ed\">\u00D7 5</td></tr>"
            "<tr><th bgcolor=\"#afe0fa\">Note</th><td class=note colspan=2 bgcolor=\"#c2dae7\">"
            "<a href='exhistnote:" +
            key +
            "' >ok</a></td></tr>"
            "<tr><th bgcolor=\"#afe0fa\">\u21B7</th><th colspan=2 bgcolor=\"#c2dae7\">"
            "<a href='exhistcopy:0'>Copy</a></th></tr>"
            "</tbody></table></div>");
}

// A received file or a backup can hold what no field can show: the cell says so in a few words.
TEST_F(ExHistoryHtmlTest, AWeightNoCellCanShowReadsAsOutOfRange) {
    auto ex = exercise(2, 1 | 2);
    // One value too large to print in a cell, one far below zero, and the two that are no finite
    // number.
    for (const double weight : {1e308, -1e300, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(weight);
        const std::string html = render(*ex, {weights(dayOfYear(1), {{weight, 5}}, ex)}, {});
        EXPECT_NE(html.find("bgcolor=\"#d4e4ed\">out of range</td>"), std::string::npos) << html;
        // Written out in full, 1e308 alone would take 309 digits; the limit shows that no such
        // text got into the page.
        EXPECT_LT(html.size(), 1000u);
    }
}

// With repetitions alone there is no weight to estimate a maximum from, so even the set of 12
// stays unmarked.
TEST_F(ExHistoryHtmlTest, RepetitionsWithoutWeightAreNeverMarkedBest) {
    auto ex = exercise(2, 2);
    auto m = weights(dayOfYear(1), {{0, 10}, {0, 12}}, ex);
    const std::string html = render(*ex, {m}, {});
    // The space after the class name keeps "vallb" out of the count.
    EXPECT_EQ(count(html, "class=vall "), 2) << html;
    EXPECT_EQ(html.find("valrb"), std::string::npos);
    EXPECT_EQ(html.find("vallb"), std::string::npos);
}

TEST_F(ExHistoryHtmlTest, WeightsMovesGiveSetRowsWithTheBestSetMarkedAndTheLinks) {
    auto ex = exercise(2, 1 | 2);
    // The history is passed newest first, and the columns follow that order. The moves have 3, 5
    // and 2 sets, so the longest one decides the number of set rows.
    auto three = weights(dayOfYear(20), {{100, 5}, {110, 3}, {90, 8}}, ex);
    auto five = weights(dayOfYear(15), {{50, 10}, {60, 8}, {70, 6}, {80, 4}, {85, 1}}, ex);
    auto two = weights(dayOfYear(10), {{40, 10}, {45, 10}}, ex);
    two->descr = "Felt <light> & 'easy'";
    (*five->sets)[1]->color = 3;
    (*five->sets)[3]->settype = 2;
    const std::vector<std::shared_ptr<WMove>> history{three, five, two};
    ExHistoryHtml::Options o;
    o.linkNote = true;
    o.linkCopy = true;
    const std::string html = render(*ex, history, o);
    const Rows rows = rowsOf(html);
    // Head, units, five set rows, the notes and the copy links; no title row.
    ASSERT_EQ(rows.size(), 9u) << html;
    EXPECT_EQ(html.find("rowDivider"), std::string::npos);

    // The five-set move has a set-property column for its label and its set type.
    const auto& head = rows[0];
    // One side cell and one head per move. The second move spans three columns because two of its
    // sets have a property to show; the others span weight and repetitions.
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(head[0].body, "S");
    EXPECT_EQ(head[1].colspan, 2);
    EXPECT_EQ(head[2].colspan, 3);
    EXPECT_EQ(head[3].colspan, 2);
    const auto weekday = fnd::DateFormatter::withPattern("EEE");
    EXPECT_EQ(head[1].body, "01-21 " + weekday.format(three->date));
    EXPECT_EQ(head[1].bg, "cbdfea");  // even column, shade 2 of five rows
    EXPECT_EQ(head[2].bg, "bce4fa");  // odd column
    // The side head spans two rows and so is not listed here, which leaves 2 + 3 + 2 cells and
    // makes cell 0 the first move's unit.
    EXPECT_EQ(rows[1].size(), 7u);
    EXPECT_EQ(rows[1][0].body, "&nbsp;kg");
    EXPECT_EQ(rows[1][1].body, "&nbsp;" + text("exOutRepsS"));

    // Shades 1 to 5 down the rows, by the column's parity.
    for (int s = 0; s < 5; ++s) {
        const auto& row = rows[2 + s];
        // The set rows have their number in cell 0, the first move in 1 and 2, the second in 3 to
        // 5 with its property first, and the third in 6 and 7.
        ASSERT_EQ(row.size(), 8u) << s;
        EXPECT_EQ(row[0].body, std::to_string(s + 1));
        EXPECT_EQ(row[1].bg, ExHistoryHtml::colorForDate(0, s, 5));
        EXPECT_EQ(row[3].bg, ExHistoryHtml::colorForDate(1, s, 5));
    }
    EXPECT_EQ(rows[2][1].bg, "d4e4ed");
    EXPECT_EQ(rows[6][1].bg, "afcfe1");
    // The three-set and the two-set moves leave their later rows empty, one cell per column.
    for (int s = 3; s < 5; ++s) {
        // An empty cell still carries its class and a hard space, so the columns below and beside
        // it keep their place.
        EXPECT_EQ(rows[2 + s][1].cls, "valr");
        EXPECT_EQ(rows[2 + s][1].body, "&nbsp;");
    }
    for (int s = 2; s < 5; ++s)
        for (int i = 6; i < 8; ++i) EXPECT_EQ(rows[2 + s][i].body, "&nbsp;") << s;

    // Best sets by the estimated maximum: 110 x 3, 80 x 4, 45 x 10.
    EXPECT_EQ(count(html, "class=valrb"), 3);
    EXPECT_EQ(count(html, "class=vallb"), 3);
    // Set rows start at row 2, so row 3 holds each move's second set: 110 x 3 for the first move.
    EXPECT_EQ(rows[3][1].cls, "valrb");
    EXPECT_EQ(rows[3][1].body, "110");
    EXPECT_EQ(rows[3][2].cls, "vallb");
    EXPECT_EQ(rows[3][2].body, "\u00D7 3");
    // Rendering also records its choice in the sets handed in: the best one gets the tag 1, the
    // others 0.
    EXPECT_EQ((*three->sets)[1]->tag, 1);
    EXPECT_EQ((*three->sets)[0]->tag, 0);
    // Row 5 is the fourth set, 80 x 4. Its weight is in cell 4, one further on because of the
    // property column.
    EXPECT_EQ(rows[5][4].cls, "valrb");
    EXPECT_EQ(rows[5][5].cls, "vallb");
    EXPECT_EQ(rows[3][6].cls, "valrb");

    // The property column: the label's picture, the set type's, or nothing.
    EXPECT_EQ(rows[2][3].cls, "setnoprops");
    // The second set's label colour 3 and the fourth set's type 2 pick the pictures by number:
    // WPicFileLbl3.gif and SPicWSet2.png. The first set has neither and gets the empty class.
    EXPECT_EQ(rows[3][3].cls, "setprops");
    EXPECT_NE(rows[3][3].body.find("<img src='WPicFileLbl3.gif' width=8px height=5px>"),
              std::string::npos);
    EXPECT_NE(rows[5][3].body.find("<img src='SPicWSet2.png' height=24px width=14px>"),
              std::string::npos);
    // The page names pictures by file, so a missing one would leave a gap in the table without any
    // error.
    for (const char* picture : {"WPicFileLbl3.gif", "SPicWSet2.png"})
        EXPECT_TRUE(fnd::FileSystem::exists(fnd::Bundle::main().resourcePath() / picture));

    // Notes linked and escaped; copy links by index.
    const auto& notes = rows[7];
    EXPECT_EQ(notes[0].body, text("Note"));
    EXPECT_EQ(notes[1].body, " ");
    // Markup characters and quotes in a note are escaped, or a typed "<" would be read as a tag by
    // the web view.
    EXPECT_EQ(notes[3].body,
              "<a href='exhistnote:" + std::to_string(static_cast<long long>(two->date)) +
                  ":1' >Felt &lt;light&gt; &amp; &#39;easy&#39;</a>");
    EXPECT_EQ(notes[2].colspan, 3);
    const auto& copies = rows[8];
    EXPECT_EQ(copies[0].body, "\u21B7");
    // A copy link gives the move's position in the history passed in, unlike a note's link, which
    // gives date and number. It is valid as long as the reader holds the same list.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copies[1 + i].body,
                  "<a href='exhistcopy:" + std::to_string(i) + "'>" + text("tbCopy") + "</a>");
}

TEST_F(ExHistoryHtmlTest, ACardioExerciseShowsItsTotalsBesideTheRoutineMove) {
    auto ex = exercise(1, 16 | 32 | 128);
    // The move number 2 has to come back in the note's link below.
    auto logged = std::make_shared<WMove>(dayOfYear(30), 2, ex);
    logged->ttltm = 1830;
    logged->ttldst = 5.25;
    logged->dstunit = 1;
    logged->hrAvg = 131;
    logged->descr = "Windy";
    // The routine's move has no day: its date is 0, which gives the link 0:1. The options keep a
    // pointer to it, so it has to live until the rendering is done.
    WMove plan(0, 1, ex);
    plan.ttltm = 1800;
    plan.descr = "Steady";
    ExHistoryHtml::Options o;
    o.routineMove = &plan;
    o.withTitle = true;
    o.linkDate = true;
    o.linkNote = true;
    o.linkCopy = true;
    const std::string html = render(*ex, {logged}, o);
    // The totals table goes without the class of the set table.
    EXPECT_EQ(html.find("tblhist"), std::string::npos);
    const Rows rows = rowsOf(html);
    // Title, head, six totals, notes, copies.
    ASSERT_EQ(rows.size(), 10u) << html;
    EXPECT_EQ(rows[0][0].cls, "rowDivider");
    // The title spans two label columns and two moves; the second label column tells average and
    // maximum heart rate apart.
    EXPECT_EQ(rows[0][0].colspan, 4);
    EXPECT_NE(rows[0][0].body.find(text("History")), std::string::npos);
    EXPECT_EQ(rows[1][1].body, "<a href='exhistdate:0:1'>" + text("Routine") + "</a>");
    // The head takes the shade of row 1 of six rows, from the odd palette for the routine and the
    // even one for the first logged move.
    EXPECT_EQ(rows[1][1].bg, "bce4fa");
    EXPECT_EQ(rows[1][2].bg, "cbdfea");

    // Empty texts stand for totals that were not entered. The times are seconds: 1800 reads 30:00
    // and 1830 reads 30:30.
    struct Row {
        const char* label;
        const char* routine;
        const char* logged;
    } expected[] = {
        {"ExStatsType16", "30:00", "30:30"}, {"ExStatsType20", "", "5.25 km"}, {"exAngle", "", ""},
        {"ExStatsType24", "", ""},           {"Heart_rate", "", "131"},        {"msrMax_", "", ""},
    };
    for (size_t i = 0; i < 6; ++i) {
        const auto& row = rows[2 + i];
        // The rows have one or two label cells, so the two value cells are counted from the end.
        const size_t first = row.size() - 2;
        EXPECT_EQ(row[0].body, text(expected[i].label)) << i;
        EXPECT_EQ(row[first].body, expected[i].routine) << i;
        EXPECT_EQ(row[first + 1].body, expected[i].logged) << i;
        // Both columns keep the shade of their first row through the six totals.
        EXPECT_EQ(row[first].bg, "c8e9fa");
        EXPECT_EQ(row[first + 1].bg, "d4e4ed");
    }
    EXPECT_EQ(rows[6][1].body, text("msrAvg_"));
    // The routine column's note is never linked; its copy link is -1.
    EXPECT_EQ(rows[8][1].body, " ");
    EXPECT_EQ(rows[8][2].body,
              "<a href='exhistnote:" + std::to_string(static_cast<long long>(logged->date)) +
                  ":2'>Windy</a>");
    // -1 stands for the routine's move, as the positions from 0 on belong to the history.
    EXPECT_NE(rows[9][1].body.find("exhistcopy:-1"), std::string::npos);
    EXPECT_NE(rows[9][2].body.find("exhistcopy:0"), std::string::npos);
}

TEST_F(ExHistoryHtmlTest, DepthTitleAndTheMoreLinkOnlyWhileMoreExists) {
    auto ex = exercise(2, 1 | 2);
    std::vector<std::shared_ptr<WMove>> history;
    for (int i = 0; i < 5; ++i) history.push_back(weights(dayOfYear(40 - i), {{50, 5}}, ex));
    // A depth of 0 or -1 draws the whole history, and so does one beyond its length, such as 7 for
    // five moves. The "more" link needs both linkMore and moreExists: the fourth and fifth cases
    // each lack one of them.
    struct Case {
        std::int64_t depth;
        bool title, linkMore, moreExists;
        size_t columns;
        std::string titleText;
        bool more;
    } cases[] = {
        {0, false, false, false, 5, "", false},
        {-1, false, true, true, 5, "", true},
        {2, true, true, true, 2, "Last 2 logs", true},
        {2, true, true, false, 2, "Last 2 logs", false},
        {0, true, false, true, 5, text("History"), false},
        {7, false, false, false, 5, "", false},
    };
    for (const auto& c : cases) {
        ExHistoryHtml::Options o;
        o.depth = c.depth;
        o.withTitle = c.title;
        o.linkMore = c.linkMore;
        o.moreExists = c.moreExists;
        const std::string html = render(*ex, history, o);
        const Rows rows = rowsOf(html);
        // The title row is there for a title, a "more" link or both.
        const bool titled = !c.titleText.empty() || c.more;
        // Without notes and copy links three rows are left: head, units and the one set. The title
        // adds a fourth.
        ASSERT_EQ(rows.size(), titled ? 4u : 3u) << html;
        // The head has one cell per drawn move and one for the side column.
        EXPECT_EQ(rows[titled ? 1 : 0].size(), c.columns + 1) << c.depth;
        EXPECT_EQ(count(html, "<a href='exhistmore:'>"), c.more ? 1 : 0) << c.depth;
        if (titled) {
            EXPECT_EQ(rows[0][0].colspan, static_cast<int>(c.columns) * 2);
            EXPECT_EQ(rows[0][0].body.find("<div class=divTitle>" + c.titleText + "</div>"), 0u)
                << rows[0][0].body;
        }
    }
}

TEST_F(ExHistoryHtmlTest, BodyWeightShareSignsTheWeightAndChoosesTheBestSet) {
    // A body weight of 80 kg, measured before the move's day. The exercise counts 50 percent of
    // it, so 40 kg enter the estimate where the flag 2048 or 4096 is set.
    Msr weight;
    weight.idn = 0;
    weight.date = dayOfYear(1);
    weight.val = 80;
    weight.units = 1;
    ASSERT_TRUE(ctx.model().measurements().msrSave(weight));
    // The sets are 10 x 10 and 20 x 1. By the bar's weight alone the single 20 wins; once 40 kg of
    // body weight count, the ten repetitions win. With wgtx2 the text gives half the weight, 10
    // reading as 5 on each side, and the choice stays the same.
    struct Case {
        int32_t logvals;
        bool wgtx2;
        const char* light;  // the first set's weight text
        int best;           // the set marked best
    } cases[] = {
        {1 | 2, false, "10", 1},
        {1 | 2, true, "5\u00D72", 1},
        {4096 | 2, false, "+10", 0},  // 50 + 40 x 10 beats 20 + 40 x 1
        {4096 | 2, true, "+5", 0},
        {2048 | 2, false, "-10", 0},  // assisted: 40 - 10 lifted 10 times beats 40 - 20 once
    };
    for (const auto& c : cases) {
        auto ex = exercise(2, c.logvals);
        ex->bdyPcnt = 50;
        ex->wgtx2 = c.wgtx2;
        auto m = weights(dayOfYear(60), {{10, 10}, {20, 1}}, ex);
        const Rows rows = rowsOf(render(*ex, {m}, {}));
        // Head, units and two sets; row 2 is the first set, whose cell 1 is the weight.
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[2][1].body, c.light) << c.logvals;
        EXPECT_EQ((*m->sets)[static_cast<size_t>(c.best)]->tag, 1) << c.logvals << c.wgtx2;
        // With two sets, 1 - best is the index of the other one.
        EXPECT_EQ((*m->sets)[static_cast<size_t>(1 - c.best)]->tag, 0) << c.logvals << c.wgtx2;
    }
}

TEST_F(ExHistoryHtmlTest, DatesLeaveOutTheYearOnlyWhenEveryMoveIsOfThisYear) {
    auto ex = exercise(2, 1 | 2);
    auto recent = weights(dayOfYear(3), {{50, 5}}, ex);
    auto older = weights(dayOfYear(2), {{50, 5}}, ex);
    const std::string year = std::to_string(ctx.model().tdYear());
    // Day 3 is 4 January. The ">" before the month shows that no year stands in front of it.
    EXPECT_NE(render(*ex, {recent, older}, {}).find(">01-04 "), std::string::npos);
    // 300 days before the start of the year falls in the year before. One such move is enough to
    // put the year into every head, this year's included.
    older->date = yearStart - 86400.0 * 300;
    const std::string both = render(*ex, {recent, older}, {});
    EXPECT_NE(both.find(">" + year + "-01-04 "), std::string::npos) << both;
    // A superset's move carries the mark after its weekday, in a glyph the fonts have (the
    // capital ringed letter is a box in them).
    recent->supset = 1;
    const std::string marked = render(*ex, {recent}, {});
    EXPECT_NE(marked.find(" \u24E2</th>"), std::string::npos);
    // Checks the whole page, not just the mark, for characters that would be drawn as boxes.
    EXPECT_EQ(gfx::charactersWithoutGlyph(marked), std::vector<std::string>{});
}

// A column's head is the day as the locale writes a short date with its weekday, in one
// piece: the locale puts the weekday where it belongs, never a date and a weekday joined here.
TEST_F(ExHistoryHtmlTest, TheColumnsDatesAreTheLocalesShortDatesWithTheirWeekdays) {
    struct Case {
        const char* locale;
        const char* head;
    };
    // 9 May 2020 was a Saturday. The three locales differ in the order of day and month, in the
    // separators and in where the weekday stands.
    for (const Case& c : {Case{"de_DE", "Sa., 9.5.2020"}, Case{"ja_JP", "2020/5/9(土)"},
                          Case{"en_US", "Sat, 5/9/2020"}}) {
        SCOPED_TRACE(c.locale);
        // Has to come before DatePatterns::current(), which takes its patterns from the locale in
        // force. The fixture's destructor restores the earlier locale.
        ASSERT_TRUE(fnd::Locale::setCurrent(c.locale));
        auto ex = exercise(2, 1 | 2);
        fnd::DateComponents day;
        day.year = 2020;
        day.month = 5;
        day.day = 9;
        // Noon keeps the date on the 9th, well away from midnight on both sides.
        day.hour = 12;
        auto m = weights(fnd::Calendar::current().date(day), {{50, 5}}, ex);
        std::string html;
        // render() is passed over here because it uses fixed patterns of its own.
        ExHistoryHtml(&ctx.model(), ExHistoryHtml::DatePatterns::current())
            .append(*ex, {m}, {}, html);
        const Rows rows = rowsOf(html);
        ASSERT_FALSE(rows.empty()) << html;
        // One side cell and the head of the single move.
        ASSERT_EQ(rows[0].size(), 2u) << html;
        EXPECT_EQ(rows[0][1].body, c.head);
    }
}

}  // namespace
