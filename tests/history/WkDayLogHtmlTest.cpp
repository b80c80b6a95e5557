#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/history/CardioStats.h"
#include "Classes/history/WkDayLogHtml.h"
#include "Classes/history/WkDayLogText.h"
#include "Classes/history/WkDayMovesTable.h"
#include "Classes/history/WkDayTotals.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/graphics/FontCoverage.h"
#include "tests/history/HistoryTestDb.h"
#include "tests/history/HtmlCount.h"
#include "tests/history/PageImage.h"

namespace {

using kvtest::countOf;

// The page's tables, rows and cells are closed as they are opened.
void expectBalanced(const std::string& html) {
    EXPECT_EQ(html.rfind("<html><head>", 0), 0u);
    EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
    EXPECT_EQ(countOf(html, "<table"), countOf(html, "</table>"));
    EXPECT_EQ(countOf(html, "<tr>") + countOf(html, "<tr "), countOf(html, "</tr>"));
    EXPECT_EQ(countOf(html, "<td ") + countOf(html, "<td>"), countOf(html, "</td>"));
    EXPECT_EQ(countOf(html, "<p ") + countOf(html, "<p>"), countOf(html, "</p>"));
}

class WkDayLogHtmlTest : public kvtest::HistoryTestDb {
  protected:
    void SetUp() override {
        HistoryTestDb::SetUp();
        env.kv = kv.get();
        env.fmtDtWdMed = "yyyy-MM-dd EEE";
        env.fmtDtShort = "yyyy-MM-dd";
        env.fmtTmShort = "HH:mm";
        env.windowWidth = 375;
        env.pathRes = KV_BUNDLE_DIR;
        bench = addExercise(5, 2, "Bench <Press> & Co");
        bench->logvals = 3;
        curl = addExercise(6, 2, "Curl");
        curl->logvals = 3;
        row = addExercise(7, 2, "Row");
        row->logvals = 3;
        run = addExercise(9, 4, "Run");
        run->logvals = 16 | 32 | 128;
        key = local(2024, 6, 10);
    }
    // Bench alone, then Curl and Row in a superset; every move performed with three sets.
    std::shared_ptr<ELDay> weightsDay(fnd::AbsTime date) {
        auto day = std::make_shared<ELDay>();
        day->date = date;
        day->ttltm = 3600;
        day->tmStart = date + 10 * 3600;
        day->tmEnd = day->tmStart + 3600;
        day->ttlcal = 250;
        day->moves.emplace();
        int num = 0;
        for (const auto& ex : {bench, curl, row}) {
            auto m = makeMove(date, ++num, ex, 3);
            if (ex != bench) {
                m->supset = 1;
                for (auto& s : *m->sets) s->rest = 60;
            }
            m->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
            day->moves->push_back(m);
        }
        return day;
    }

    std::string page(const WkDayLogOptions& opt, const std::vector<std::shared_ptr<ELDay>>& days) {
        std::string html;
        WkDayLogHtml::append(html, env, opt, days);
        return html;
    }

    WkDayLogEnv env;
    std::shared_ptr<Exercise> bench, curl, row, run;
    fnd::AbsTime key = 0;
};

TEST_F(WkDayLogHtmlTest, NoSessionsAppendNothing) {
    std::string html = "x";
    WkDayLogHtml::append(html, env, {}, {});
    EXPECT_EQ(html, "x");
}

// A session of seconds keeps them on the page, as the log's clock showed them.
TEST_F(WkDayLogHtmlTest, AShortSessionsTimeReadsInSeconds) {
    auto day = weightsDay(key);
    day->ttltm = 19;
    const auto html = page({true, true, 1, 1, 1, false, true}, {day});
    EXPECT_NE(html.find(":</a> 0:19 &nbsp;"), std::string::npos) << html;
}

TEST_F(WkDayLogHtmlTest, TheLogsShortPageOfAWeightsDayWithASuperset) {
    const auto html = page({true, true, 1, 1, 1, false, true}, {weightsDay(key)});
    expectBalanced(html);
    // Without a title the page opens with the performed groups: the superset counts once.
    EXPECT_NE(html.find("<p class=p5>Performed 2 of 2 exercises</p>"), std::string::npos);
    // Names are escaped and link to their move; superset members read 2.1 and 2.2.
    EXPECT_NE(html.find("<a href=end:mv:0:5>Bench &lt;Press&gt; &amp; Co</a>"), std::string::npos)
        << html;
    EXPECT_EQ(html.find("<Press>"), std::string::npos);
    EXPECT_NE(html.find(">2.1 </span><a href=end:mv:1:6>Curl</a>"), std::string::npos);
    EXPECT_NE(html.find(">2.2 </span><a href=end:mv:2:7>Row</a>"), std::string::npos);
    // Plain set numbers alone, circled ones in the superset, framed and parted by a spacer.
    EXPECT_NE(html.find("'>1</td>"), std::string::npos);
    EXPECT_NE(html.find("'>①</td>"), std::string::npos);
    EXPECT_NE(html.find("border-top: 2px solid rgba(0,0,0,0.15); height: 5px;"), std::string::npos);
    // The links of the interactive page: more detail, the workout time and calories.
    EXPECT_NE(html.find("<a href='reload:dtllvl:2'>more…</a>"), std::string::npos);
    EXPECT_NE(html.find("<a id='lnkWkTime' href='reload:wktm:'>1:00:00 (10:00 - 11:00)...</a>"),
              std::string::npos);
    EXPECT_NE(html.find("<a href='reload:wktm:'>Time:</a> 1:00:00 &nbsp; &nbsp; "
                        "<a href='reload:wkcal:'>Calories:</a> 250"),
              std::string::npos);
    // The short page: no rest, maximum columns or statistics.
    EXPECT_EQ(html.find(">Rest</td>"), std::string::npos);
    EXPECT_EQ(html.find("1RM"), std::string::npos);
    EXPECT_EQ(html.find("<div style='white-space:nowrap;"), std::string::npos);
    EXPECT_NE(html.find("× 10"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, TheDetailedPageReadsTheBestAndActualMaximumsOfTheUserFile) {
    // An earlier session with a better estimate and an entered actual maximum of 70 kg.
    auto earlier = weightsDay(local(2024, 5, 20));
    for (auto& s : *(*earlier->moves)[0]->sets) s->weight = 80;
    (*earlier->moves)[0]->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
    ASSERT_TRUE(kv->log().exlogELDayReplace(*earlier));
    auto today = weightsDay(key);
    ASSERT_TRUE(kv->log().exlogELDayReplace(*today));
    DatedVals act;
    act.date = key;
    act.tag = 1;
    act.getVals()[0] = 70;
    kv->maximums().saveActOrms({act}, bench->idn);
    auto read = kv->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(read && read->moves && read->moves->size() == 3);

    const auto html = page({true, true, 1, 1, 2, false, true}, {read});
    expectBalanced(html);
    EXPECT_NE(html.find("<a href='reload:dtllvl:1'>less…</a>"), std::string::npos);
    // Rest and the two columns of the maximum.
    EXPECT_NE(html.find(">Rest</td>"), std::string::npos);
    EXPECT_NE(html.find(">% of<br>1RM</td>"), std::string::npos);
    // The rest of a superset's first member is blank, that of its last shown.
    EXPECT_NE(html.find("'>60</td>"), std::string::npos);
    // The statistics: the estimate, the better one of the last 90 days, the actual maximum.
    EXPECT_NE(html.find("2024-05-20: </span>"), std::string::npos) << html;
    EXPECT_NE(html.find("Actual 1RM: </span>70"), std::string::npos);
    EXPECT_NE(html.find("Total wt.: </span>1,530"), std::string::npos);
    // 50 kg of the actual 70 kg; 500 kg of the move's 1,530 kg.
    EXPECT_NE(html.find(">71%</td>"), std::string::npos);
    EXPECT_NE(html.find(">32.7%</td>"), std::string::npos);
    // The session's totals and the notes on the figures.
    EXPECT_NE(html.find("</span> - Totals (kg)</p>"), std::string::npos);
    EXPECT_NE(html.find("1) The estimated one-repetition maximum"), std::string::npos);
}

// On a phone the moves table fits the window: the exercise column keeps no width of its own and
// the figures under an exercise may wrap; a wide window and a file keep them on one line.
TEST_F(WkDayLogHtmlTest, ThePhonesDetailedTableFitsItsWidth) {
    const struct {
        double windowWidth;
        bool onScreen, fitted;
    } cases[] = {{375, true, true}, {320, true, true}, {768, true, false}, {375, false, false}};
    for (const auto& c : cases) {
        env.windowWidth = c.windowWidth;
        const auto html = page({c.onScreen, c.onScreen, 1, 1, 2, false, true}, {weightsDay(key)});
        SCOPED_TRACE(std::to_string(c.windowWidth) + (c.onScreen ? " screen" : " file"));
        EXPECT_EQ(html.find("min-width:150px") == std::string::npos, c.fitted);
        EXPECT_EQ(html.find("<div style='white-space:nowrap; margin: 5px") == std::string::npos,
                  c.fitted);
    }
}

// At the most detailed level a phone shows each move's bands under its sets: a superset's frame
// runs around its members' bands too and closes under the last member's, and is drawn.
TEST_F(WkDayLogHtmlTest, APhonesSupersetFrameHoldsItsMembersBands) {
    env.windowWidth = 320;
    const auto html = page({true, true, 1, 1, 10, false, true}, {weightsDay(key)});
    const std::string bandRow = "style='padding:4px 0px 2px 0px;";
    std::vector<std::string> styles;
    for (size_t at = html.find(bandRow); at != std::string::npos; at = html.find(bandRow, at + 1))
        styles.push_back(html.substr(at, html.find("'>", at) - at));
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0].find("border"), std::string::npos) << "the bench stands alone";
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NE(styles[i].find("border-left: 2"), std::string::npos) << i;
        EXPECT_NE(styles[i].find("border-right: 2"), std::string::npos) << i;
    }
    EXPECT_EQ(styles[1].find("border-bottom: 2"), std::string::npos);
    EXPECT_NE(styles[2].find("border-bottom: 2"), std::string::npos);
    // The frame's bottom edge is drawn once, under the bands.
    EXPECT_EQ(countOf(html, "border-bottom: 2"), 1);
    // A browser draws no border whose width has no unit.
    EXPECT_FALSE(std::regex_search(html, std::regex("border[a-z-]*: *[0-9.]+ ")));
}

// A phone's table has a rest column only when some set rested; the tablet keeps its columns.
TEST_F(WkDayLogHtmlTest, APhonesTableLeavesOutARestColumnThatNoSetFills) {
    for (const auto& ex : {bench, curl, row}) ex->logvals = 3 | LogVal::Rest;
    const struct {
        double windowWidth;
        int rest;
        bool column;
    } cases[] = {{320, 60, true}, {320, 0, false}, {375, 0, false}, {768, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + " rest " + std::to_string(c.rest));
        env.windowWidth = c.windowWidth;
        auto day = weightsDay(key);
        for (const auto& m : *day->moves)
            for (auto& s : *m->sets) s->rest = c.rest;
        const auto html = page({true, true, 1, 1, 2, false, true}, {day});
        EXPECT_EQ(html.find(">" + WkDayLogText::loc("exOutRestS") + "</td>") != std::string::npos,
                  c.column);
    }
}

// The width the moves table's heading row takes with the page's font (12-px headings on the
// lines their texts break into, and their cells' side paddings), the exercise column given room
// for a name; the headings do not wrap, so a wider row scrolls the page sideways.
double headingRowWidth(const std::string& html, const gfx::TextMeasurer& measurer,
                       double nameRoom) {
    const size_t table = html.find("<table style='margin-top:7px;'");
    const size_t end = html.find("</tr>", table);
    double width = 0;
    size_t at = html.find("<td ", table);
    for (bool first = true; at < end; at = html.find("<td ", at), first = false) {
        const size_t open = html.find('>', at) + 1;
        const size_t close = html.find("</td>", open);
        std::string text =
            std::regex_replace(html.substr(open, close - open), std::regex("<br>"), "\n");
        text = std::regex_replace(text, std::regex("<[^>]*>"), "");
        text = std::regex_replace(text, std::regex("&nbsp;"), " ");
        double cell = first ? nameRoom : 0;
        size_t from = 0;
        for (size_t nl; from <= text.size(); from = nl + 1) {
            nl = std::min(text.find('\n', from), text.size());
            cell =
                std::max(cell, measurer.width(text.substr(from, nl - from), gfx::Font::system(12)));
        }
        std::smatch pad;
        const std::string tag = html.substr(at, open - at);
        if (std::regex_search(tag, pad, std::regex("padding:\\d+px (\\d+)px \\d+px (\\d+)px")))
            cell += std::stod(pad[1]) + std::stod(pad[2]);
        width += cell;
        at = close;
    }
    return width;
}

// On the smallest phone the detailed table's headings, those of the maximum's shares too, fit
// the window beside an exercise column that reads a name, in every language.
TEST_F(WkDayLogHtmlTest, TheDetailedHeadingsFitTheSmallestPhoneInEveryLanguage) {
    gfx::CairoTextMeasurer fonts;
    env.windowWidth = 320;
    for (const char* language : {"en", "de", "ru", "es", "fr", "ja"}) {
        SCOPED_TRACE(language);
        fnd::Bundle::main().setLanguage(language);
        const auto html = page({true, true, 1, 1, 2, false, true}, {weightsDay(key)});
        ASSERT_NE(html.find(WkDayLogText::brLines(WkDayLogText::loc("exOutWgtPcntS"))),
                  std::string::npos);
        // 320 px less the body's margins of 2 px and the 15 px a browser's scroll bar takes;
        // 90 px for a name's word such as "Bankdrücken".
        EXPECT_LE(headingRowWidth(html, fonts, 90), 301);
    }
}

// The widest row of the moves table's sets (the cells of a set's row after the first, with their
// side paddings, the figures in the headings' 12 px), beside an exercise column `nameRoom` wide.
double setRowWidth(const std::string& html, const gfx::TextMeasurer& measurer, double nameRoom) {
    double widest = 0;
    const std::regex row("</tr><tr>((<td style='[^']*'>[^<]*</td>)+)</tr>");
    const std::regex cell("<td style='padding:\\d+px (\\d+)px \\d+px (\\d+)px;[^']*'>([^<]*)</td>");
    for (std::sregex_iterator r(html.begin(), html.end(), row), end; r != end; ++r) {
        const std::string cells = (*r)[1];
        double width = nameRoom;
        for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c) {
            const std::string text = std::regex_replace((*c)[3].str(), std::regex("&nbsp;"), " ");
            width += std::stod((*c)[1]) + std::stod((*c)[2]) +
                     measurer.width(text, gfx::Font::system(12));
        }
        widest = std::max(widest, width);
    }
    return widest;
}

// A German session of long names and full figures on the smallest phone: a name's long word is
// drawn in the headings' size and fits whole beside the figures; a short name keeps the body's.
TEST_F(WkDayLogHtmlTest, TheSmallestPhonesGermanDetailedTableKeepsLongWordsWhole) {
    gfx::CairoTextMeasurer fonts;
    env.windowWidth = 320;
    fnd::Bundle::main().setLanguage("de");
    bench->name = "Bankdrücken";
    curl->name = "Kreuzheben";
    row->name = "Rudern am Kabel";
    auto day = weightsDay(key);
    for (const auto& m : *day->moves) {
        for (auto& s : *m->sets) {
            s->weight = 102.5;
            s->reps = 12;
            s->rest = 120;
        }
        m->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
    }
    const auto html = page({true, true, 1, 1, 2, false, true}, {day});
    if (const char* dump = std::getenv("KV_DAYPAGE_DUMP")) std::ofstream(dump) << html;
    ASSERT_NE(html.find(">33.3%</td>"), std::string::npos) << html;
    const auto nameStyle = [&](const std::string& name) {
        const size_t at = html.rfind("<p style='", html.find(">" + name + "</a>"));
        return html.substr(at, html.find("'>", at) - at);
    };
    EXPECT_NE(nameStyle("Bankdrücken").find("font-size:12px"), std::string::npos);
    EXPECT_NE(nameStyle("Kreuzheben").find("font-size:12px"), std::string::npos);
    EXPECT_EQ(nameStyle("Rudern am Kabel").find("font-size"), std::string::npos);
    // 301 px as for the headings, the exercise column as wide as the names' widest word.
    const double word = std::max(fonts.width("Bankdrücken", gfx::Font::system(12)),
                                 fonts.width("Rudern", gfx::Font::system(14)));
    EXPECT_LE(headingRowWidth(html, fonts, word), 301);
    EXPECT_LE(setRowWidth(html, fonts, word), 301);
}

TEST_F(WkDayLogHtmlTest, ACardioMoveShowsItsTimeAndDistanceRows) {
    auto day = std::make_shared<ELDay>();
    day->date = key;
    day->moves.emplace();
    auto m = std::make_shared<WMove>(key, 1, run);
    m->ttltm = 1800;
    m->ttldst = 5.5;
    m->dstunit = 1;
    m->tmStart = key + 3600;
    m->tmEnd = key + 5400;
    day->moves->push_back(m);
    day->tmStart = m->tmStart;
    day->tmEnd = m->tmEnd;
    for (int s = 0; s < 3; ++s) day->hrVals.emplace_back(key + 3600 + 600 * s, 120 + 10 * s);
    day->gpsData = std::make_shared<GpsCombo>();
    day->gpsData->addTime(key + 3700, 52.5, 13.4, 30);
    day->gpsData->addTime(key + 3800, 52.51, 13.41, 30);
    for (const int width : {375, 600}) {
        env.windowWidth = width;
        const auto html = page({true, true, 1, 1, 2, false, true}, {day});
        expectBalanced(html);
        EXPECT_NE(html.find(">Time:</td>"), std::string::npos);
        EXPECT_NE(html.find(">30:00</td>"), std::string::npos) << html;
        EXPECT_NE(html.find(width <= 500 ? ">Dist.:</td>" : ">Distance:</td>"), std::string::npos);
        EXPECT_NE(html.find(">5.5 km</td>"), std::string::npos);
        // One run has no sums: no heading of them closes the page.
        EXPECT_EQ(html.find(" - Totals ("), std::string::npos);
        // The move's part of the track, the heart rate of the session and its whole track.
        EXPECT_NE(html.find("<a href='map:0'><img src='BPicGPS3s.png' width=57 height=24>"),
                  std::string::npos);
        EXPECT_NE(
            html.find("<a href='hr:" + std::to_string(static_cast<long long>(key + 3600)) + "-" +
                      std::to_string(static_cast<long long>(key + 5400)) + "'>Heart rate</a>"),
            std::string::npos)
            << html;
        EXPECT_NE(html.find("Min:</span> 120 &nbsp; "), std::string::npos);
        EXPECT_NE(html.find("Max:</span> 140 &nbsp; "), std::string::npos);
        EXPECT_NE(html.find("<a href='map:'><img src='BPicGPS3s.png'></a>"), std::string::npos);
    }
}

// A move's time reads one way whatever its length: minutes and seconds, hours in front from an
// hour on; never "0:07:02", "0:0:33" or "0:02" for two minutes.
TEST_F(WkDayLogHtmlTest, MoveTimesAreWrittenOneWay) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{422, "7:02"}, {33, "0:33"}, {120, "2:00"}, {3725, "1:02:05"}};
    for (const auto& c : cases) {
        auto day = std::make_shared<ELDay>();
        day->date = key;
        day->moves.emplace();
        auto m = std::make_shared<WMove>(key, 1, run);
        m->ttltm = c.seconds;
        m->ttldst = 1;
        m->dstunit = 1;
        day->moves->push_back(m);
        const auto html = page({true, true, 1, 1, 2, false, true}, {day});
        EXPECT_NE(html.find(std::string(">") + c.text + "</td>"), std::string::npos)
            << c.text << "\n"
            << html;
    }
}

TEST_F(WkDayLogHtmlTest, TheRoutinePreviewListsTheExercisesUnderTheDaysTitle) {
    auto day = weightsDay(0);
    day->title = "Legs & <Back>";
    day->descr = "heavy";
    day->ttltm = 0;
    const auto html = page({true, false, 1, 0, 0, true, false}, {day});
    expectBalanced(html);
    EXPECT_NE(html.find("Legs &amp; &lt;Back&gt;"), std::string::npos);
    // No performance line, links, set values, date, time or description at level 0.
    EXPECT_EQ(html.find("Performed"), std::string::npos);
    EXPECT_EQ(html.find("href=end:mv"), std::string::npos);
    EXPECT_EQ(html.find("× 10"), std::string::npos);
    EXPECT_EQ(html.find("heavy"), std::string::npos);
    EXPECT_EQ(html.find("reload:"), std::string::npos);
    EXPECT_NE(html.find(">1 </span>Bench"), std::string::npos);
    EXPECT_EQ(html.find("rowspan=0"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, APrintedPlanLeavesRoomForTheActualPerformance) {
    auto day = weightsDay(0);
    day->title = "Plan";
    day->descr = "slow 'down'";
    auto cardio = std::make_shared<WMove>(0, 4, run);
    cardio->collectActLogVals();
    day->moves->push_back(cardio);
    const auto html = page({false, false, 3, 2, 0, true, false}, {day});
    expectBalanced(html);
    EXPECT_NE(html.find("<body style='margin:10px;'>"), std::string::npos);
    // The field for the date, the description and the plan column of each set row plus one.
    EXPECT_NE(html.find("> Done ____________</td>"), std::string::npos);
    EXPECT_NE(html.find("slow &#39;down&#39;"), std::string::npos);
    EXPECT_NE(html.find(">Actual</td>"), std::string::npos);
    const std::string blank20 =
        std::regex_replace(std::string(20, '.'), std::regex("\\."), "&nbsp;");
    EXPECT_EQ(countOf(html, blank20 + "</td>"), 3 * 4 + 4) << html;
    // The planned cardio move lists its values' labels, blank.
    EXPECT_NE(html.find(">Time:</td>"), std::string::npos);
    EXPECT_NE(html.find(">Calories:</td>"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, ASecondSessionOfTheDayIsNumbered) {
    auto first = weightsDay(key);
    first->title = "Morning";
    auto second = weightsDay(ELDay::dateTimeForDate(key, 2));
    second->title = "Evening";
    const auto html = page({false, false, 0, 1, 1, true, false}, {first, second});
    expectBalanced(html);
    EXPECT_NE(html.find("2024-06-10 Mon &nbsp;  Session 1 &nbsp; "), std::string::npos) << html;
    EXPECT_NE(html.find("Session 2 &nbsp; "), std::string::npos);
    EXPECT_NE(html.find("<hr><br>\n"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, MarkedSetsCarryTheirPicturesOrSymbolsAndTheLegendNamesTheColours) {
    auto day = weightsDay(key);
    auto& sets = *(*day->moves)[0]->sets;
    sets[0]->settype = 1;
    sets[0]->color = 2;
    sets[1]->note = "grip <wide>";
    std::vector<std::string> keys(7);
    keys[1] = "Heavy <day>";
    ASSERT_TRUE(kv->log().exlogSetColorSaveNewKeys(
        keys, kv->log().exlogSetColorKeysForDate(key, true), key));
    for (const bool onScreen : {true, false}) {
        const auto html = page({onScreen, onScreen, 1, 1, 1, false, true}, {day});
        expectBalanced(html);
        if (onScreen) {
            EXPECT_NE(html.find(".WPicFileLbl2 {background: white url(data:image/gif;base64,"),
                      std::string::npos);
            EXPECT_NE(html.find(".WPicWSet1 {background: url(data:image/png;base64,iVBOR"),
                      std::string::npos);
            EXPECT_NE(html.find("<div class=WPicWSet1 style="), std::string::npos);
        } else {
            EXPECT_NE(html.find("<font color=ffcc66>■</font><font color=blue>◇</font>"),
                      std::string::npos);
        }
        EXPECT_NE(html.find(">grip &lt;wide&gt;</td>"), std::string::npos);
        EXPECT_NE(html.find("<font color=ffcc66>■</font> Heavy &lt;day&gt;</td><td"),
                  std::string::npos)
            << html;
    }
}

TEST_F(WkDayLogHtmlTest, ThePeriodReportListsTheBandsOfEachWeightsMoveAndThePeriodsTotals) {
    auto first = weightsDay(local(2024, 6, 3));
    auto cardio = std::make_shared<WMove>(first->date, 4, run);
    cardio->ttltm = 600;
    first->moves->push_back(cardio);
    auto second = weightsDay(key);
    for (auto& day : {first, second}) {
        for (auto& m : *day->moves) m->orm = 60;
    }
    env.fileTabName = "Anna";
    const auto html = page({false, false, 0, 1, 10, true, false}, {first, second});
    expectBalanced(html);
    EXPECT_NE(html.find(">Resistance training report</p>"), std::string::npos);
    EXPECT_NE(html.find(">Anna</p>"), std::string::npos);
    EXPECT_NE(html.find(">2024-06-03 Mon - 2024-06-10 Mon</p>"), std::string::npos);
    // Cardio moves are left out; each weights move shows its eleven bands.
    EXPECT_EQ(html.find(">Run<"), std::string::npos);
    EXPECT_EQ(countOf(html, ">&gt;100</td>"), 6 + 3) << html;
    // 50, 51 and 52 kg of a 60 kg maximum fall in 80-84 and 85-89.
    EXPECT_NE(html.find("<td style='padding:2px 2px 2px 5px; text-align:right; white-space:nowrap; "
                        "vertical-align:top;'>32.7</td>"),
              std::string::npos);
    EXPECT_NE(html.find(">2024-06-03-2024-06-10</span> - Totals (kg)</p>"), std::string::npos);
    EXPECT_NE(html.find("Sets: </span>18</p>"), std::string::npos);
    // No body weight is recorded: no weight line and no link in the header's second cell.
    EXPECT_EQ(html.find("reload:"), std::string::npos);
    EXPECT_EQ(html.find("Body weight: "), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, PicturesArePathsAddressesOrEmbedded) {
    env.vendorBaseUrl = "https://pics.example";
    const struct {
        bool onScreen;
        int withPics;
        std::string src;
    } cases[] = {{true, 1, "src='" + std::string(KV_BUNDLE_DIR) + "/ex5s.jpg'/>"},
                 {false, 2, "src='https://pics.example/expics/5_1t.jpg'/>"},
                 {false, 3, "src='data:image/jpg;base64,/9j/"}};
    for (const auto& c : cases) {
        const auto html =
            page({c.onScreen, false, c.withPics, 1, 1, true, false}, {weightsDay(key)});
        expectBalanced(html);
        EXPECT_NE(html.find("<img class=exim height=50 width=50 " + c.src), std::string::npos)
            << c.withPics << html.substr(0, 3000);
        // A file has a picture column of its own.
        EXPECT_EQ(html.find("<td rowspan=3 style='padding:2px 4px 2px 2px; vertical-align:top;") !=
                      std::string::npos,
                  !c.onScreen);
    }
    const auto none = page({true, false, 0, 1, 1, true, false}, {weightsDay(key)});
    EXPECT_EQ(none.find("<img"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, AnAssistedExerciseShowsTheBodyWeightShareLessTheWeight) {
    auto dip = addExercise(11, 2, "Assisted dip");
    dip->logvals = 2 | 2048;
    dip->bdyPcnt = 100;
    auto bw = std::make_shared<Msr>();
    bw->date = local(2024, 6, 1);
    bw->idn = 0;
    bw->val = 80;
    bw->units = 1;
    ASSERT_TRUE(kv->measurements().msrSave(*bw));
    auto day = std::make_shared<ELDay>();
    day->date = key;
    day->moves.emplace();
    auto m = makeMove(key, 1, dip, 2);
    for (auto& s : *m->sets) {
        s->weight = 20;
        s->reps = 5;
    }
    m->calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
    ASSERT_GT(m->orm, 0);
    day->moves->push_back(m);
    const auto html = page({true, true, 1, 1, 2, false, true}, {day});
    expectBalanced(html);
    EXPECT_NE(html.find(">Body weight less the weight</p>"), std::string::npos);
    EXPECT_NE(html.find(">-20</td>"), std::string::npos);
    // The estimate reads the share immediately followed by the (negative) difference.
    const std::string est = "Est. 1RM: </span>80-";
    EXPECT_NE(html.find(est), std::string::npos) << html;
    EXPECT_EQ(html.find("Est. 1RM: </span>80+"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, TheDarkSchemeColoursTheScreenPageOnly) {
    env.scheme = 3;
    env.blueTextRgb = 0x3399ff;
    const auto screen = page({true, true, 1, 1, 1, false, true}, {weightsDay(key)});
    for (const char* part : {"body,td,th,p {color: white;}", "a {color: #3399ff;}",
                             "border-top: 1px solid rgba(255,255,255,0.25)",
                             "background-color:rgba(0,0,0,0.50)", "color:lightgray;"})
        EXPECT_NE(screen.find(part), std::string::npos) << part;
    const auto file = page({false, false, 0, 1, 1, false, true}, {weightsDay(key)});
    EXPECT_EQ(file.find("color: white"), std::string::npos);
    EXPECT_NE(file.find("background-color:#ccccff; color:#333366;"), std::string::npos);
    EXPECT_NE(file.find("rgba(204,204,204,1)"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, CardioDistancesFoldIntoTheLargerUnit) {
    const struct {
        std::array<double, 8> d;
        std::string text;
    } cases[] = {{{0, 5, 0, 0, 0, 500, 0, 0}, "5.5 kilometres"},
                 {{2, 1, 0, 0, 0, 0, 0, 0}, "2.621 miles"},
                 {{0, 0, 0, 0, 0, 100, 0, 50}, "100 metres + 50 yards"},
                 {{}, ""}};
    for (auto c : cases) EXPECT_EQ(CardioStats::makeCardioLog_dst(c.d, false), c.text);
}

TEST_F(WkDayLogHtmlTest, TheSessionTotalsCreditTheLiftedWeightToTheTargetMuscles) {
    Muscle chest, triceps, shoulders;
    chest.idn = 1, chest.name = "Chest";
    triceps.idn = 2, triceps.name = "Triceps <long>";
    shoulders.idn = 3, shoulders.name = "Shoulders";
    // Bench credits the chest and works the triceps; Curl credits the triceps; Row works the
    // shoulders a little.
    bench->muscles = {std::make_shared<ExMs>(&chest, 0, 1), std::make_shared<ExMs>(&triceps, 0, 0)};
    curl->muscles = {std::make_shared<ExMs>(&triceps, 0, 1)};
    row->muscles = {std::make_shared<ExMs>(&shoulders, 1, 0)};
    const auto html = page({true, true, 1, 1, 2, false, true}, {weightsDay(key)});
    expectBalanced(html);
    // Totals group their thousands as every other figure of the page does.
    EXPECT_NE(html.find("<a href='reload:wkwgt:'>Total weight:</a></td><td style='font-size:12px; "
                        "font-weight:bold; padding:0px 0px 0px 20px; text-align:right'>4,590 kg"),
              std::string::npos)
        << html;
    // One row per credited muscle, the worked-only triceps counted once, as credited.
    EXPECT_EQ(countOf(html, ">Triceps &lt;long&gt;</td>"), 1);
    EXPECT_NE(html.find(">Chest</td><td style='font-size:12px; padding:0px 0px 0px 20px; "
                        "text-align:right'>1,530 kg"),
              std::string::npos);
    EXPECT_NE(html.find("Also worked: </span><i>Shoulders</i></p>"), std::string::npos);
}

TEST_F(WkDayLogHtmlTest, ThePeriodReportWeighsTheLiftedWeightByTheBodyWeight) {
    Msr bw;
    bw.date = local(2024, 6, 1);
    bw.val = 90;
    bw.units = 1;
    ASSERT_TRUE(kv->measurements().msrSave(bw));
    auto day = weightsDay(key);
    for (auto& m : *day->moves) m->orm = 60;
    const auto html = page({true, true, 0, 1, 10, true, false}, {day});
    expectBalanced(html);
    EXPECT_NE(html.find("Body weight: </span>90.0 kg"), std::string::npos) << html;
    // 4,590 kg lifted: 51 times the body weight, 4,590 / 90^0.67 = 225 scaled, that per
    // repetition (90) 2.5.
    EXPECT_NE(html.find("(raw): </span>51</p>"), std::string::npos);
    EXPECT_NE(html.find("(scaled): </span>225</p>"), std::string::npos);
    EXPECT_NE(html.find("index: </span>2.5</p>"), std::string::npos);
}

// A German page writes every number of its values, shares and totals with the decimal comma.
TEST_F(WkDayLogHtmlTest, AGermanPageWritesEveryNumberInTheGermanForm) {
    kvtest::CalendarScope german("de_DE", "Europe/Berlin");
    german.setNow(local(2024, 6, 15, 12));
    fnd::Bundle::main().setLanguage("de");
    Msr bw;
    bw.date = local(2024, 6, 1);
    bw.val = 90.5;
    bw.units = 1;
    ASSERT_TRUE(kv->measurements().msrSave(bw));
    auto day = weightsDay(key);
    day->moves->resize(1);
    (*day->moves)[0]->sets->front()->weight = 16.25;
    (*day->moves)[0]->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
    for (const int level : {2, 10}) {
        SCOPED_TRACE(level);
        const std::string html = page({true, true, 1, 1, level, true, false}, {day});
        const std::string text =
            std::regex_replace(html.substr(html.find("<body")), std::regex("<[^>]*>"), " ");
        // A point between digits only as the thousands' mark ("1.192,5").
        std::smatch point;
        EXPECT_FALSE(std::regex_search(text, point, std::regex("\\d\\.\\d(?!\\d\\d(\\D|$))")))
            << point.prefix().str().substr(std::max<long>(0, point.position() - 80)) << point.str();
        EXPECT_NE(text.find("16,25"), std::string::npos);
    }
}

// A set of 1e308 kg from a received file: its cells and the move's and the session's totals say
// that they cannot be shown, on the short and the detailed page alike; so does a body weight of
// 1e308 kg, which the cardio page names, and a session's calories past any count.
TEST_F(WkDayLogHtmlTest, AWeightNoCellCanShowReadsAsOutOfRange) {
    auto day = weightsDay(key);
    day->moves->resize(1);
    (*day->moves)[0]->sets->front()->weight = 1e308;
    (*day->moves)[0]->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
    day->ttlcal = 9.2e18;
    Msr bw;
    bw.date = key;
    bw.idn = 0;
    bw.val = 80;
    bw.units = 1;
    ASSERT_TRUE(kv->measurements().msrSave(bw));
    ASSERT_TRUE(kv->sqlExecStatement("UPDATE msr SET val = 1e308"));
    for (const int level : {1, 2, 10}) {
        SCOPED_TRACE(level);
        const std::string html = page({true, true, 1, 1, level, true, false}, {day});
        expectBalanced(html);
        EXPECT_NE(html.find("out of range"), std::string::npos);
        EXPECT_FALSE(std::regex_search(html, std::regex("\\d{13}|(\\d{3}[,.]){4}|inf|nan|NaN")))
            << html;
    }
}

TEST(WkDayTotals, SharesOfTheMaximumFallInTheirBands) {
    const struct {
        int percent, band;
    } cases[] = {{-5, 0}, {49, 0}, {50, 1},  {64, 2},   {65, 3},
                 {94, 8}, {95, 9}, {100, 9}, {101, 10}, {1200, 10}};
    for (const auto& c : cases) EXPECT_EQ(WkDayTotals::band(c.percent), c.band) << c.percent;
    EXPECT_EQ(WkDayTotals::bandLabel(0), "&lt;50");
    EXPECT_EQ(WkDayTotals::bandLabel(3), "65-69");
    EXPECT_EQ(WkDayTotals::bandLabel(10), "&gt;100");
}

TEST(WkDayMovesTable, SupersetCellsAreFramedOnTheirOuterEdges) {
    SupsetMoveStats alone;
    SupsetMoveStats first{0, 2, 1, 0, false, false};
    SupsetMoveStats last{0, 2, 2, 0, false, false};
    const std::string c = "1,2,3,4";
    EXPECT_EQ(WkDayMovesTable::supsetBorder(alone, true, true, true, true, true, c),
              " border-bottom: 1px solid rgba(1,2,3,4);");
    EXPECT_EQ(WkDayMovesTable::supsetBorder(alone, true, true, true, true, false, c), "");
    EXPECT_EQ(WkDayMovesTable::supsetBorder(first, true, true, true, false, false, c),
              " border-top: 2px solid rgba(1,2,3,4); border-left: 2px solid rgba(1,2,3,4);");
    EXPECT_EQ(WkDayMovesTable::supsetBorder(last, true, true, false, true, false, c),
              " border-right: 2px solid rgba(1,2,3,4); border-bottom: 2px solid rgba(1,2,3,4);");
    EXPECT_EQ(WkDayMovesTable::supsetBorder(last, false, true, false, false, true, c),
              " border-bottom: 1px solid rgba(1,2,3,4);");
}

// A run with heart-rate samples over its hour.
std::shared_ptr<ELDay> wkDayHrRun(const std::shared_ptr<Exercise>& run, fnd::AbsTime key,
                                  bool performed, bool samples) {
    auto day = std::make_shared<ELDay>();
    day->date = key;
    day->moves.emplace();
    // A move left unnumbered was planned, not logged.
    auto m = std::make_shared<WMove>(key, performed ? 1 : 0, run);
    m->ttltm = 3600;
    day->moves->push_back(m);
    day->tmStart = key + 3600;
    day->tmEnd = key + 7200;
    if (samples)
        for (int s = 0; s <= 60; ++s) day->hrVals.emplace_back(key + 3600 + 60 * s, 110 + s % 30);
    return day;
}

TEST_F(WkDayLogHtmlTest, TheHeartRateGraphIsAPictureOfThePagesSizeLinkedWhenInteractive) {
    const struct {
        bool onScreen, interactive;
        int scheme, dtlLvl;
        bool shown;
        int width, height;
        bool dark;
    } cases[] = {
        {true, true, 0, 1, true, 375, 100, false},    // the day view
        {true, true, 3, 2, true, 375, 100, true},     // the dark scheme on screen
        {true, false, 0, 2, true, 375, 100, false},   // the history table's day
        {false, false, 3, 2, true, 800, 120, false},  // a file is always light
        {true, true, 0, 10, false, 0, 0, false},      // the period report has none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.onScreen) + std::to_string(c.interactive) +
                     std::to_string(c.scheme) + std::to_string(c.dtlLvl));
        env.scheme = c.scheme;
        const auto html = page({c.onScreen, c.interactive, 1, 1, c.dtlLvl, false, true},
                               {wkDayHrRun(run, key, true, true)});
        expectBalanced(html);
        const auto graph = kvtest::embeddedPng(html);
        ASSERT_EQ(graph.image != nullptr, c.shown);
        if (!c.shown) continue;
        // The heading keeps a blank before its first figure, linked or not.
        EXPECT_NE(
            html.find(fnd::localized("H_R") + (c.interactive ? "</a>" : "") + " &nbsp; <span"),
            std::string::npos);
        EXPECT_EQ(graph.image->pixelWidth(), c.width);
        EXPECT_EQ(graph.image->pixelHeight(), c.height);
        // The plot's bottom edge: light on the dark scheme, dark otherwise; nothing behind it.
        const auto frame = graph.image->pixel(c.width / 2, c.height - 20);
        EXPECT_GT(frame.alpha, 0.1);
        EXPECT_EQ(frame.red > 0.5, c.dark);
        EXPECT_EQ(graph.image->pixel(c.width - 3, 3).alpha, 0);
        const std::string link =
            "<a href='hr:" + std::to_string(static_cast<long long>(key + 3600)) + "-" +
            std::to_string(static_cast<long long>(key + 7200)) + "'>";
        const size_t paragraph = html.rfind("<p>", graph.at);
        EXPECT_EQ(html.substr(paragraph, graph.at - paragraph),
                  "<p>" + (c.interactive ? link : "") + "<img style='max-width:100%;' ");
        EXPECT_EQ(
            html.compare(html.find("'/>", graph.at), 7, c.interactive ? "'/></a>" : "'/></p>"), 0);
    }
}

TEST_F(WkDayLogHtmlTest, NoHeartRateGraphWithoutSamplesOrPerformedMoves) {
    for (const auto& [performed, samples] : {std::pair{true, false}, std::pair{false, true}}) {
        const auto html =
            page({true, true, 1, 1, 2, false, true}, {wkDayHrRun(run, key, performed, samples)});
        EXPECT_EQ(html.find("data:image/png"), std::string::npos) << performed << samples;
        EXPECT_EQ(html.find("href='hr:"), std::string::npos) << performed << samples;
    }
}

TEST_F(WkDayLogHtmlTest, SupersetSetNumbersBeyondTenAreRingedWithGlyphsTheFontHas) {
    auto day = weightsDay(key);
    auto& curl = (*day->moves)[1];
    curl = makeMove(key, 2, this->curl, 52);
    curl->supset = 1;
    curl->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
    const auto html = page({true, true, 1, 1, 1, false, true}, {day});
    for (const char* n : {"①", "⑩"})
        EXPECT_NE(html.find(std::string("'>") + n + "</td>"), std::string::npos) << n;
    for (const char* n : {"11", "20", "21", "52"})
        EXPECT_NE(html.find(std::string("border-radius:0.7em; font-size:smaller; "
                                        "line-height:1.3em;'>") +
                            n + "</span></td>"),
                  std::string::npos)
            << n;
    EXPECT_EQ(gfx::charactersWithoutGlyph(html), std::vector<std::string>{});
}

TEST_F(WkDayLogHtmlTest, TheRunKeeperLinkOpensTheActivityPageFromAFile) {
    auto day = weightsDay(key);
    day->title = "Push";
    (*day->moves)[0]->links = std::make_shared<WMove::LinkList>(WMove::LinkList{"_rk:act/42"});
    const struct {
        bool onScreen;
        std::string base, href;
    } cases[] = {
        {true, "https://rk.example", "web:_rk:act/42"},
        {true, "", "web:_rk:act/42"},
        {false, "https://rk.example", "https://rk.example/act/42"},
        {false, "", ""},
    };
    for (const auto& c : cases) {
        env.runKeeperWebUrl = c.base;
        const auto html = page({c.onScreen, false, 1, 1, 1, true, false}, {day});
        const size_t at = html.find("font-weight:normal;' href='");
        if (c.href.empty()) {
            EXPECT_EQ(at, std::string::npos) << c.base;
            EXPECT_EQ(html.find("act/42"), std::string::npos);
            continue;
        }
        ASSERT_NE(at, std::string::npos) << c.onScreen << c.base;
        EXPECT_EQ(html.compare(at + 27, c.href.size() + 1, c.href + "'"), 0) << html.substr(at, 80);
    }
}

}  // namespace
