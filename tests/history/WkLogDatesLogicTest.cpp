/*
 * Drives the logic of the session history list through plain method calls, with no table or
 * buttons. Sessions are written into the model of a test context, a logic object is built over
 * that same context, and the results are read back as a compact string of rows, from the log
 * store, or from the calls to other screens that the context records. The clock is fixed in June
 * 2025, which decides the year and month a list opens on. Sessions and preferences are set before
 * the list is built; sessions added later are looked for after a reload or a change of year.
 */
#include "Classes/history/WkLogDatesLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/Workout.h"
#include "Classes/history/WkLogYear.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/IndexPath.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using Kind = WkLogDatesLogic::Kind;
using kvtest::WkLogTestLog;

// A user file on 15 June 2025 at noon.
class WkLogDatesLogicTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so ctx must stay declared above log, which
    // takes its model. The clock is set in the body because today, declared last, has its value
    // only by then.
    WkLogDatesLogicTest() : log(ctx.model()) { ctx.clock().set(today + 12 * 3600); }

    // Call it after the preferences and sessions are in place. With 0 the list opens on the
    // clock's year with June expanded if that year has one; a session's date opens the year and
    // month of that session instead.
    std::unique_ptr<WkLogDatesLogic> list(double initialDate = 0) {
        return std::make_unique<WkLogDatesLogic>(ctx.context(), initialDate);
    }
    // The rows: "M6+" an expanded June, "M4" a collapsed April, "d" a day, then "Y", "C", "P".
    static std::string rows(const WkLogDatesLogic& l) {
        std::string out;
        for (int r = 0; r < l.rowCount(0); ++r) {
            if (!out.empty()) out += ' ';
            // monthAt takes the row in the list, not the position among the months: in "M4+ d M6+
            // d Y C P" June is asked for as row 2.
            switch (l.kindAt(0, r)) {
                case Kind::Month:
                    out += "M" + std::to_string(l.monthAt(r)->month) +
                           (l.monthAt(r)->expanded ? "+" : "");
                    break;
                case Kind::Day:
                    out += 'd';
                    break;
                case Kind::Year:
                    out += 'Y';
                    break;
                case Kind::Cardio:
                    out += 'C';
                    break;
                case Kind::Pro:
                    out += 'P';
                    break;
                // No expected string contains an 'm', so a muscle row turning up among the days
                // fails the comparison.
                case Kind::Muscle:
                    out += 'm';
                    break;
            }
        }
        return out;
    }
    // Reads the log store past the list, which tells a deletion that was written from one that is
    // still pending in the list.
    std::vector<double> stored(int year) { return ctx.model().log().exlogELMoveDatesForYear(year); }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    WkLogTestLog log;
    const double today = WkLogTestLog::midnight(2025, 6, 15);
};

TEST_F(WkLogDatesLogicTest, AnEmptyYearShowsNoRowsAndAnotherYearOpensOnlyTheSelectedMonth) {
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2024, 3, 10), 1));
    auto l = list();
    EXPECT_EQ(l->selectedYear(), 2025);
    EXPECT_EQ(l->rowCount(0), 0);
    EXPECT_FALSE(l->actionEnabled());
    // A year without sessions has nothing to act on, yet a new session can still be started from
    // it.
    EXPECT_TRUE(l->newLogEnabled());

    // 2024 has no June: nothing opens.
    l->switchYear(0);
    EXPECT_EQ(l->selectedYear(), 2024);
    EXPECT_EQ(rows(*l), "M3 Y C P");
    EXPECT_TRUE(l->actionEnabled());

    // Written while the list already exists: the step back to 2023 loads that year afresh and
    // finds it. June is still the selected month, so it opens here although 2024 had none to open.
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2023, 6, 2), 1));
    l->switchYear(0);
    EXPECT_EQ(rows(*l), "M6+ d Y C P");
    // Segment 0 steps a year back and segment 2 a year forward, so two steps lead from 2023 over
    // 2024 to 2025.
    l->switchYear(2);
    l->switchYear(2);
    EXPECT_EQ(l->selectedYear(), 2025);
    EXPECT_EQ(l->rowCount(0), 0);
}

TEST_F(WkLogDatesLogicTest, TwoSessionsOfADayShowTheDayOnTheFirstRowOnlyInEitherOrder) {
    const double day = WkLogTestLog::midnight(2025, 6, 10);
    ASSERT_TRUE(log.log(day, 1, WkLogTestLog::kWeights, "A"));
    ASSERT_TRUE(log.log(day, 2, WkLogTestLog::kWeights, "B"));
    // The order decides which session comes first, but the date stays with the upper row: row 1 is
    // A when oldest come first and B when newest do, and it carries the "10" both times.
    for (bool recentFirst : {false, true}) {
        SCOPED_TRACE(recentFirst);
        ctx.prefs.scrRecentFirst = recentFirst;
        auto l = list();
        ASSERT_EQ(rows(*l), "M6+ d d Y C P");
        const auto first = l->dayTexts(1), second = l->dayTexts(2);
        EXPECT_EQ(first.dayOfMonth, "10");
        EXPECT_FALSE(first.weekday.empty());
        EXPECT_EQ(second.dayOfMonth, "");
        EXPECT_EQ(second.weekday, "");
        EXPECT_EQ(first.title, recentFirst ? "B" : "A");
        EXPECT_EQ(second.title, recentFirst ? "A" : "B");
        EXPECT_EQ(l->monthAt(0)->daysCount, 1);
        EXPECT_EQ(l->monthAt(0)->sessionsCount, 2);
    }
}

TEST_F(WkLogDatesLogicTest, AnUntitledSessionIsNamedByItsTimeAndFirstMoveAlsoWhileEditing) {
    const double day = WkLogTestLog::midnight(2025, 6, 10);
    // 17:05 on that day. The expected text comes from the formatter's short time style, so the
    // comparison doesn't depend on how the locale writes a time.
    const double start = day + 17 * 3600 + 5 * 60;
    ASSERT_TRUE(log.log(day, 1, WkLogTestLog::kBoth, "", "", start));
    ASSERT_TRUE(log.log(day, 2, WkLogTestLog::kCardio));
    ASSERT_TRUE(log.log(day, 3, WkLogTestLog::kBoth, "Push", "Chest"));
    const std::string time = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::None,
                                                            fnd::DateFormatter::Style::Short)
                                 .format(start);
    auto l = list();
    ASSERT_EQ(rows(*l), "M6+ d d d Y C P");
    // The same list is read before and during editing, since the fallback from title to start time
    // to first move must not change with the mode.
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        l->setEditing(editing);
        const auto timed = l->dayTexts(1), untimed = l->dayTexts(2), titled = l->dayTexts(3);
        EXPECT_EQ(timed.title, time);
        EXPECT_EQ(timed.subtitle, log.weights()->name);
        // Without a start time the first move alone names it.
        EXPECT_EQ(untimed.title, log.cardio()->name);
        EXPECT_EQ(untimed.subtitle, "");
        EXPECT_EQ(titled.title, "Push");
        EXPECT_EQ(titled.subtitle, "Chest");
    }
}

TEST_F(WkLogDatesLogicTest, NewestFirstReversesMonthsAndDaysAndKeepsTheIcons) {
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 5, 3), 1, WkLogTestLog::kWeights));
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, 2), 1, WkLogTestLog::kCardio, "cardio"));
    // This day lies after the clock's 15 June; a session dated ahead is listed like the others.
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, 20), 1, WkLogTestLog::kBoth, "both"));
    struct Case {
        bool recentFirst;
        std::string rows;
        std::vector<std::string> titles;
    } cases[] = {{false, "M5 M6+ d d Y C P", {"cardio", "both"}},
                 {true, "M6+ d d M5 Y C P", {"both", "cardio"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recentFirst);
        ctx.prefs.scrRecentFirst = c.recentFirst;
        auto l = list();
        ASSERT_EQ(rows(*l), c.rows);
        // June's first day follows its month row: row 1 when June leads, row 2 when the collapsed
        // May stands above it.
        const int firstDay = c.recentFirst ? 1 : 2;
        for (int i = 0; i < 2; ++i) {
            const auto texts = l->dayTexts(firstDay + i);
            EXPECT_EQ(texts.title, c.titles[static_cast<size_t>(i)]);
            // Both June days contain cardio, while weights belong to "both" alone. Icons that
            // stayed with the row instead of moving with the session would fail in one of the two
            // orders.
            EXPECT_TRUE(texts.cardio);
            EXPECT_EQ(texts.weights, texts.title == "both");
        }
    }
}

TEST_F(WkLogDatesLogicTest, TheMonthButtonCountsTheDaysNotTheSessions) {
    // Two sessions share 4 June, so the four entries fall on three days: 3, 4 and 9.
    for (auto [day, session] : std::vector<std::pair<int, int>>{{3, 1}, {4, 1}, {4, 2}, {9, 1}})
        ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, day), session));
    auto l = list();
    ASSERT_EQ(l->monthAt(0)->daysCount, 3);
    EXPECT_EQ(l->monthAt(0)->sessionsCount, 4);
    EXPECT_EQ(l->monthButtonTitle(0), "3 days");
}

TEST_F(WkLogDatesLogicTest, TheLastSessionOfTheYearStaysInDecember) {
    const double last = log.log(WkLogTestLog::midnight(2024, 12, 31), 4);
    ASSERT_TRUE(last);
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 1, 1), 1));
    // The session's own key serves as the initial date. It selects 2024 over the clock's 2025 and
    // opens December rather than June, and a fourth session of 31 December must not spill into the
    // next year.
    auto l = list(last);
    EXPECT_EQ(l->selectedYear(), 2024);
    ASSERT_EQ(rows(*l), "M12+ d Y C P");
    EXPECT_EQ(l->dayAt(1)->date, last);
    // The row to scroll to is handed out once: the first call returns the session's row below its
    // month, the second nothing.
    EXPECT_EQ(l->takeInitialRow(), 1);
    EXPECT_EQ(l->takeInitialRow(), std::nullopt);
}

TEST_F(WkLogDatesLogicTest, AMonthTheYearLacksExpandsNothing) {
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, 3), 1));
    WkLogYear year;
    year.load(ctx.model(), 2025, false);
    // Asking for February must return false and also leave the months as they were, without adding
    // an empty one.
    EXPECT_FALSE(year.expand(ctx.model(), 2));
    EXPECT_EQ(year.months().size(), 1u);
    auto l = list();
    EXPECT_FALSE(l->toggleMonth(1));  // a day row
    // The result tells whether the row was a month, not whether it is now open: closing June
    // returns true as well.
    EXPECT_TRUE(l->toggleMonth(0));
    EXPECT_EQ(rows(*l), "M6 Y C P");
}

TEST_F(WkLogDatesLogicTest, AReloadKeepsTheOpenMonths) {
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 4, 5), 1));
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, 7), 1));
    auto l = list();
    ASSERT_EQ(rows(*l), "M4 M6+ d Y C P");
    ASSERT_TRUE(l->toggleMonth(0));
    ASSERT_EQ(rows(*l), "M4+ d M6+ d Y C P");
    // An import adds sessions to both months.
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 4, 9), 1));
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 6, 8), 1));
    // June was opened by the list itself and April by the toggle; both have to survive the reload,
    // and each shows its added day.
    l->reload();
    EXPECT_EQ(rows(*l), "M4+ d d M6+ d d Y C P");
}

// ---------------------------------------------------------------- muscles mode

TEST_F(WkLogDatesLogicTest, TheMusclesModeCountsSessionsPerMuscleOverThePeriod) {
    // The sessions lie 0, 1 and 60 days back. Both cardio sessions are needed to tell the two
    // periods apart, as the older one falls outside the first and inside the second.
    ASSERT_TRUE(log.log(today, 1, WkLogTestLog::kWeights));
    ASSERT_TRUE(log.log(today - 86400, 1, WkLogTestLog::kCardio));
    ASSERT_TRUE(log.log(today - 86400 * 60, 1, WkLogTestLog::kCardio));
    auto l = list();
    l->switchReport(WkLogDatesLogic::kMuscles);
    ASSERT_EQ(l->sectionCount(), 2);
    ASSERT_EQ(l->rowCount(0), 11);
    ASSERT_EQ(l->rowCount(1), 11);
    // The period ends with the last second of today, one second before midnight of 16 June.
    const double end = WkLogTestLog::midnight(2025, 6, 16) - 1;
    EXPECT_EQ(l->timePeriodEnd(), end);
    // 2678401 seconds are 31 days and one second, so the cardio session of 60 days ago is left out
    // and the count in tag is 1.
    EXPECT_EQ(l->timePeriodStart(), end - 2678401);
    EXPECT_EQ(l->muscleAt(0, 10).idn, -1);
    EXPECT_EQ(l->muscleAt(0, 10).tag, 1);
    // In this mode the same switch picks the length of the period instead of stepping through
    // years. 7862400 seconds are 91 days, which takes in the older cardio session and raises the
    // count to 2.
    l->switchYear(2);
    EXPECT_EQ(l->timePeriodStart(), end - 7862400);
    EXPECT_EQ(l->muscleAt(0, 10).tag, 2);
    EXPECT_EQ(l->actionEnabled(), false);
    EXPECT_EQ(l->newLogEnabled(), false);

    // The weights session counts for some muscle, which opens its exercises; one without
    // sessions opens nothing.
    std::optional<ui::IndexPath> used, unused;
    // Keeps the last muscle found with sessions and the last without. The cardio row, with idn -1,
    // is passed over because its count would make it look like a used muscle.
    for (int s = 0; s < 2; ++s)
        for (int r = 0; r < 11; ++r) {
            const auto& m = l->muscleAt(s, r);
            if (m.idn == -1) continue;
            (m.tag > 0 ? used : unused) = ui::IndexPath{s, r};
        }
    ASSERT_TRUE(used && unused);
    l->select(unused->section, unused->row);
    EXPECT_FALSE(ctx.called("showExLogForMuscle"));
    l->select(used->section, used->row);
    const auto opened = ctx.callsNamed("showExLogForMuscle");
    ASSERT_EQ(opened.size(), 1u);
    // The exercises screen receives the very period the counts were made over, then the muscle.
    EXPECT_EQ(opened[0].args, (std::vector<std::string>{
                                  std::to_string(static_cast<long long>(end - 7862400)),
                                  std::to_string(static_cast<long long>(end)),
                                  std::to_string(l->muscleAt(used->section, used->row).idn), "0"}));
    EXPECT_FALSE(l->muscleName(l->muscleAt(used->section, used->row).idn).empty());
}

TEST_F(WkLogDatesLogicTest, TheMusclesRuleIsSavedInThePreferences) {
    ctx.prefs.logForMs = true;
    auto l = list();
    EXPECT_TRUE(l->moreForMs());
    l->switchReport(WkLogDatesLogic::kMuscles);
    // Drops the calls made so far, so that a recorded prefsSave can come from the rule switch
    // alone.
    ctx.clearCalls();
    l->switchMsRule(false);
    EXPECT_FALSE(ctx.prefs.logForMs);
    EXPECT_TRUE(ctx.called("prefsSave"));
}

// ---------------------------------------------------------------- rows lead on

TEST_F(WkLogDatesLogicTest, RowsOpenTheirScreensExceptWhileEditing) {
    const double key = log.log(WkLogTestLog::midnight(2025, 6, 7), 1);
    auto l = list();
    ASSERT_EQ(rows(*l), "M6+ d Y C P");
    // Selecting the month row must not close June: the rows below would move up and the later
    // selections would open the wrong screens.
    for (int r = 0; r < 5; ++r) l->select(0, r);
    const std::string td = std::to_string(static_cast<long long>(ctx.model().tdDate()));
    std::vector<std::vector<std::string>> opened;
    // Keeps the calls whose name starts with showWkLog and puts the name before the arguments, so
    // one comparison covers the screens, their arguments and their order. The year row passes 0
    // where the month row passes 6.
    for (const auto& c : ctx.calls())
        if (c.name.rfind("showWkLog", 0) == 0) {
            opened.push_back(c.args);
            opened.back().insert(opened.back().begin(), c.name);
        }
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{
                          {"showWkLogSummaryForYear", "2025", "6"},
                          {"showWkLogForDate", std::to_string(static_cast<long long>(key))},
                          {"showWkLogSummaryForYear", "2025", "0"},
                          {"showWkLogCardioForDate", td},
                          {"showWkLogProForDate", td}}));
    // The loop above already opened a session, so its record has to go before checking that
    // editing opens none.
    ctx.clearCalls();
    l->setEditing(true);
    l->select(0, 1);
    EXPECT_FALSE(ctx.called("showWkLogForDate"));
    EXPECT_FALSE(l->actionEnabled());
    EXPECT_FALSE(l->newLogEnabled());
    EXPECT_FALSE(l->segmentsEnabled());
}

TEST_F(WkLogDatesLogicTest, ANewLogStartsWithoutRoutineOrExercise) {
    // A routine left over from earlier must be dropped, or the new log would start from it.
    ctx.routinesState.workout = std::make_shared<Workout>();
    list()->newLog();
    EXPECT_EQ(ctx.routinesState.workout, nullptr);
    EXPECT_EQ(ctx.callsNamed("exLoadIdn").at(0).args, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(ctx.callsNamed("showExLogOptionsForSchDay").at(0).args,
              (std::vector<std::string>{"0", "0", "0"}));
}

// ---------------------------------------------------------------- deleting

TEST_F(WkLogDatesLogicTest, DeletionsAreWrittenWhenEditingEndsAndTheListReloads) {
    const double a = log.log(WkLogTestLog::midnight(2025, 6, 3), 1);
    const double b = log.log(WkLogTestLog::midnight(2025, 6, 4), 1);
    auto l = list();
    l->setEditing(true);
    EXPECT_FALSE(l->canDelete(0, 0));
    ASSERT_TRUE(l->deleteRow(1));
    // The row string is the same before the write and after it, since one day remains in both; the
    // store and the date of the remaining row tell the states apart.
    EXPECT_EQ(rows(*l), "M6+ d Y C P");
    EXPECT_EQ(stored(2025), (std::vector<double>{a, b}));
    ctx.clearCalls();
    const auto logsBefore = ctx.model().changes().generation(DataChange::Kind::Logs);
    l->setEditing(false);
    EXPECT_EQ(stored(2025), (std::vector<double>{b}));
    EXPECT_GT(ctx.model().changes().generation(DataChange::Kind::Logs), logsBefore);
    // The comparison is exact and ordered: ending the editing makes these two calls, in this
    // order, and no others.
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"hkSyncWorkouts", "schLoadIfNeeded"}));
    EXPECT_EQ(rows(*l), "M6+ d Y C P");
    EXPECT_EQ(l->dayAt(1)->date, b);
}

TEST_F(WkLogDatesLogicTest, CancellingKeepsEverySessionAndASwipeOutsideEditingWritesAtOnce) {
    const double a = log.log(WkLogTestLog::midnight(2025, 6, 3), 1);
    const double b = log.log(WkLogTestLog::midnight(2025, 6, 4), 1);
    // Leaving the list while editing drops its deletions.
    auto l = list();
    l->setEditing(true);
    ASSERT_TRUE(l->deleteRow(1));
    // Row 1 again: the first deletion moved 4 June up into it. Destroying the list without ending
    // the editing must then leave both sessions stored.
    ASSERT_TRUE(l->deleteRow(1));
    l.reset();
    EXPECT_EQ(stored(2025), (std::vector<double>{a, b}));

    auto swiped = list();
    // Editing was never switched on here, so there is no later moment to write at and the deletion
    // of 4 June reaches the store within the call.
    ASSERT_TRUE(swiped->deleteRow(2));
    EXPECT_EQ(stored(2025), (std::vector<double>{a}));
    EXPECT_EQ(rows(*swiped), "M6+ d Y C P");
}

TEST_F(WkLogDatesLogicTest, DeletingTheSessionBeingLoggedForgetsItsResumeData) {
    // The resume data goes only when both hold: a session is being logged and it is the deleted
    // one. Each of the other two cases lacks one condition.
    struct Case {
        bool logging, sameSession, cleared;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logging << c.sameSession);
        const double a = log.log(WkLogTestLog::midnight(2025, 6, 3), 1);
        const double b = log.log(WkLogTestLog::midnight(2025, 6, 4), 1);
        ctx.logging = c.logging;
        const double resumed = c.sameSession ? a : b;
        // The text starts with the date of the session to resume, up to the first semicolon; it
        // names either the deleted session or the one that stays.
        ctx.routinesState.lastWkNavData =
            std::to_string(static_cast<long long>(resumed)) + ";1;0;0;0;x";
        // Any time but 0 would do, as 0 is what a cleared exit time is recognised by.
        ctx.routinesState.lastWkExitTime = today + 11 * 3600;
        auto l = list();
        ASSERT_TRUE(l->deleteRow(1));
        EXPECT_EQ(ctx.routinesState.lastWkNavData.empty(), c.cleared);
        EXPECT_EQ(ctx.routinesState.lastWkExitTime == 0, c.cleared);
        // The list deleted the first session; removing the second leaves June empty, so the next
        // case again finds 3 June in row 1.
        ctx.model().log().exlogELDayDelete(b);
    }
}

TEST_F(WkLogDatesLogicTest, TheFriendsFileRefusesDeletions) {
    const double a = log.log(WkLogTestLog::midnight(2025, 6, 3), 1);
    // Set before the list is built. With this file id deleteRow must refuse by itself, even when a
    // caller hasn't asked canDelete first.
    ctx.prefs.fileId = 200;
    auto l = list();
    EXPECT_TRUE(l->readOnly());
    EXPECT_FALSE(l->canDelete(0, 1));
    EXPECT_FALSE(l->deleteRow(1));
    EXPECT_EQ(stored(2025), (std::vector<double>{a}));
}

}  // namespace
