/*
 * Tests the rows, month and year switches, goals, day pages and links of an exercise's log table
 * without putting a screen up. ExHistoryTestLog writes moves into the user file, table() then
 * builds a fresh ExLogDatesLogic from the context, and rows() turns the result into a short string
 * to compare. Clock, preferences and history state therefore have to be set before table() is
 * called, while moves logged later come in through reloadIfNeeded.
 */
#include "Classes/history/ExLogDatesLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/context/ExlibState.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/WMove.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::ExHistoryTestLog;
using ExRowKind = ExLogDatesLogic::Kind;

// A weights exercise's history in a user file on 15 June 2025 at noon, showing total weight.
class ExLogDatesLogicTest : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so ctx exists before the exercise is
    // looked up in its model and before the log takes both. The fixed clock makes June 2025 the
    // month a table without an initial date opens at.
    ExLogDatesLogicTest()
        : ex(ExHistoryTestLog::firstOfType(ctx.model(), 2)), log(ctx.model(), ex) {
        ctx.clock().set(today + 12 * 3600);
        ctx.exlibState.exercise = ex;
        ctx.historyState.lastExHistoryStatsType = 4;
    }

    std::unique_ptr<ExLogDatesLogic> table(double initialDate = 0) {
        return std::make_unique<ExLogDatesLogic>(ctx.context(), ctx.exlibState.exercise,
                                                 initialDate);
    }
    // "M6+" an open June, "M4" a closed April, "d<day>" a logged move.
    static std::string rows(const ExLogDatesLogic& t) {
        std::string out;
        for (int r = 0; r < t.rowCount(); ++r) {
            if (!out.empty()) out += ' ';
            if (t.kindAt(r) == ExRowKind::Month)
                out +=
                    "M" + std::to_string(t.monthAt(r)->month) + (t.monthAt(r)->expanded ? "+" : "");
            else if (t.kindAt(r) == ExRowKind::Day)
                out += "d" + t.dayTexts(r).dayOfMonth;
            else
                out += "page";
        }
        return out;
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    std::shared_ptr<Exercise> ex;
    ExHistoryTestLog log;
    const double today = ExHistoryTestLog::midnight(2025, 6, 15);
};

TEST_F(ExLogDatesLogicTest, EveryLoggedMoveIsARowWithItsOwnValueNewestFirstWhenAsked) {
    ASSERT_TRUE(ex);
    const double day = ExHistoryTestLog::midnight(2025, 6, 3);
    ASSERT_TRUE(log.log(day, 1, {{50, 10}}, 2));
    ASSERT_TRUE(log.log(day, 2, {{60, 10}}));
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2025, 4, 9), 1, {{40, 5}}));

    auto t = table();
    // Session 1 was logged with two moves and session 2 with one, so the d3 rows are 2, 3 and 4.
    // Row 2 shows 50 x 10 = 500 and row 4 shows 60 x 10 = 600.
    EXPECT_EQ(rows(*t), "M4 M6+ d3 d3 d3");
    EXPECT_EQ(t->dayTexts(2).value, CellNumber::fixed(500, 1));
    EXPECT_EQ(t->dayTexts(4).value, CellNumber::fixed(600, 1));
    EXPECT_EQ(t->dayTexts(2).remainder, "");

    EXPECT_EQ(t->tap(0), ExLogDatesLogic::Tap::Toggled);
    EXPECT_EQ(rows(*t), "M4+ d9 M6+ d3 d3 d3");

    ctx.prefs.scrRecentFirst = true;
    // A new table is needed for the changed order to show. April is closed again, because the open
    // months belong to the table object and not to the context.
    t = table();
    EXPECT_EQ(rows(*t), "M6+ d3 d3 d3 M4");
    EXPECT_EQ(t->dayTexts(1).value, CellNumber::fixed(600, 1));
    // The month switch's left arrow leads to the later month.
    t->switchMonth(1);
    EXPECT_EQ(t->selectedMonth(), 4);
    EXPECT_TRUE(t->monthHeader()->leftEnabled);
    EXPECT_FALSE(t->monthHeader()->rightEnabled);
}

TEST_F(ExLogDatesLogicTest, DecemberHoldsItsLastSessionButNotTheNextNewYear) {
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2024, 12, 31), 4, {{50, 10}}));
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2025, 1, 1), 1, {{50, 10}}));
    auto t = table(ExHistoryTestLog::midnight(2024, 12, 31));
    // The year's range has to take in even the fourth session of 31 December and still stop before
    // the first session of 1 January.
    EXPECT_EQ(t->selectedYear(), 2024);
    EXPECT_EQ(rows(*t), "M12+ d31");
}

TEST_F(ExLogDatesLogicTest, YearsWithoutMovesOrWithoutTheMonthKeepOrMoveTheSelectedMonth) {
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2023, 3, 5), 1, {{50, 10}}));
    auto t = table();
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(t->selectedMonth(), 6);
    // 0 goes one year back. The empty 2024 leaves June selected; 2023 has moves but none in June,
    // so the selection shifts to March.
    t->switchYear(0);
    EXPECT_EQ(t->selectedYear(), 2024);
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(t->selectedMonth(), 6);
    t->switchYear(0);
    EXPECT_EQ(rows(*t), "M3+ d5");
    EXPECT_EQ(t->selectedMonth(), 3);
}

TEST_F(ExLogDatesLogicTest, TheInitialSessionIsSelectedOnceAndIsTheGoalsReferenceDay) {
    const double day = ExHistoryTestLog::midnight(2025, 5, 20);
    ASSERT_TRUE(log.log(day, 1, {{50, 10}}));
    const double second = log.log(day, 2, {{55, 10}});
    ASSERT_TRUE(second);
    auto& goal = ex->goals[4];
    goal.shortval = 600;
    goal.shortdt = day + 86400;

    // The table gets the date of the second session, while the reference day is that day's
    // midnight. The rows are the month, session 1 and session 2, hence row 2, and takeInitialRow
    // hands it out once so that a later appearance does not select it again. The goal of 600 less
    // 55 x 10 leaves 50.
    auto t = table(second);
    EXPECT_EQ(t->header().referenceDay(), day);
    EXPECT_EQ(t->takeInitialRow(), 2);
    EXPECT_EQ(t->takeInitialRow(), std::nullopt);
    EXPECT_EQ(t->dayTexts(2).remainder, CellNumber::fixed(50, 1));
    EXPECT_EQ(t->monthGoalText(0), fnd::localized("msrGoalRemains"));
}

TEST_F(ExLogDatesLogicTest, DayRowsOpenTheActualMaximumOrTheDayButNotInTheFriendsFile) {
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2025, 6, 2), 1, {{50, 10}}));
    ctx.historyState.lastExHistoryStatsType = 2;
    auto t = table();
    ASSERT_EQ(t->header().statsType(), 2);
    EXPECT_TRUE(t->dayDisclosure());
    EXPECT_EQ(t->tap(1), ExLogDatesLogic::Tap::OrmAct);
    // The table follows its header's statistic, so this alone changes what a tap on the same row
    // does.
    t->header().setStatsType(4);
    EXPECT_EQ(t->tap(1), ExLogDatesLogic::Tap::DayPage);
    const auto [html, title] = t->dayPage(1);
    EXPECT_NE(html.find("<!--day"), std::string::npos);
    EXPECT_FALSE(title.empty());

    ctx.prefs.fileId = KVPrefs::kFriendSlot;
    // Set back to 2, so the file slot is what differs from the first tap.
    ctx.historyState.lastExHistoryStatsType = 2;
    t = table();
    EXPECT_FALSE(t->dayDisclosure());
    EXPECT_EQ(t->tap(1), ExLogDatesLogic::Tap::None);
}

TEST_F(ExLogDatesLogicTest, TheTextLogShowsTheMonthsMovesOnOnePageBuiltOnce) {
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2025, 5, 30), 1, {{50, 10}}));
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2025, 6, 1), 1, {{50, 10}}));
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2025, 6, 2), 1, {{50, 10}}));
    ctx.historyState.lastExHistoryStatsType = 27;
    auto t = table();
    ASSERT_TRUE(t->textLog());
    EXPECT_EQ(rows(*t), "page");
    const std::string page = t->monthPage();
    EXPECT_NE(page.find("exhistory.css"), std::string::npos);
    // The second request is answered with the page already built, so a single exMakeHistoryHtml
    // call is recorded. Switching to May makes the next request build a page again, with that
    // month's one move.
    t->monthPage();
    const auto calls = ctx.callsNamed("exMakeHistoryHtml");
    ASSERT_EQ(calls.size(), 1u);
    // Two moves of June, no title, links to notes only.
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"2", "0", "0", "0", "0", "1", "0", "0"}));

    t->switchMonth(0);
    EXPECT_EQ(t->monthHeader()->name, t->months().front()->name);
    t->monthPage();
    EXPECT_EQ(ctx.callsNamed("exMakeHistoryHtml").back().args[0], "1");
}

TEST_F(ExLogDatesLogicTest, PageLinksOpenTheLogOrReadTheNote) {
    const double date = log.log(ExHistoryTestLog::midnight(2025, 6, 2), 1, {{50, 10}});
    auto t = table();
    // The cast drops the decimals that to_string would add to a double, as the links carry whole
    // numbers.
    const std::string at = std::to_string(static_cast<long long>(date));
    EXPECT_EQ(t->link("exhistnote:" + at + ":1").kind, ExLogDatesLogic::Link::Kind::Note);
    EXPECT_EQ(t->link("exhistnote:" + at + ":1").note, "");
    // An empty note means that the move exists without one; nullopt means that there is no move 9.
    EXPECT_EQ(t->link("exhistnote:" + at + ":9").note, std::nullopt);
    EXPECT_EQ(t->link("exhistdate:" + at + ":1").kind, ExLogDatesLogic::Link::Kind::Date);
    EXPECT_TRUE(ctx.called("editExLog"));
    EXPECT_EQ(t->link("exhistdate:x:1").kind, ExLogDatesLogic::Link::Kind::Unhandled);
    EXPECT_EQ(t->link("http://example.com").kind, ExLogDatesLogic::Link::Kind::Unhandled);

    // Another screen's change is read when the table appears again, keeping open months.
    EXPECT_FALSE(t->reloadIfNeeded());
    ASSERT_TRUE(log.log(ExHistoryTestLog::midnight(2025, 6, 3), 1, {{50, 10}}));
    EXPECT_TRUE(t->reloadIfNeeded());
    EXPECT_EQ(rows(*t), "M6+ d2 d3");
}

}  // namespace
