/*
 * Tests the panel of the schedule screen: how it turns a schedule into table rows, finds today's
 * row, builds the texts and answers taps. The fixture gives each test a new context and panel;
 * schedule() puts a hand-made schedule into the context's state, logged() marks sessions as done
 * and setToday() moves the clock. Tests that check marks, positions or row dates call
 * refreshSchPos() after those changes. The context records the calls it receives with their
 * arguments, and the tap tests compare that record. Time zone, locale and device profile are
 * global settings, which the fixture sets and its destructor resets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Schedule.h"
#include "Classes/shell/SchPanel.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Device.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Built-in routine days of the template: routine 1 has one day, routine 2 three.
constexpr std::int32_t kFullBody = 0x4B580000 + 16 * 1 + 1;
// A day's id is the base plus 16 times the routine number plus the day's number counted from one,
// so kPull is the base plus 16 * 2 + 2 = 34. Day indexes elsewhere count from zero: the same day
// is index 1.
constexpr std::int32_t kPush = 0x4B580000 + 16 * 2 + 1;
constexpr std::int32_t kPull = 0x4B580000 + 16 * 2 + 2;
constexpr std::int32_t kLegs = 0x4B580000 + 16 * 2 + 3;
// A routine day that no longer exists.
constexpr std::int32_t kGone = 0x12345670;

// Without an hour the result is midnight, the form in which the tests expect row dates. It depends
// on the current time zone, so the zone must be set before the first call.
fnd::AbsTime at(int year, int month, int day, int hour = 0) {
    return fnd::Calendar::current().date({.year = year, .month = month, .day = day, .hour = hour});
}

// Owns the context and the panel built on it. The panel works on ctx->context(), so it must be
// destroyed before the context it was made from.
class SchPanelTest : public ::testing::Test {
  protected:
    // The old locale is saved before it is replaced. make() comes last because it builds the
    // context under these settings and computes today's date in the chosen zone.
    SchPanelTest() {
        fnd::TimeZone::setCurrent("Europe/Berlin");
        savedLocale = fnd::Locale::current();
        fnd::Locale::setCurrent("en_US");
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        make();
    }
    // Panel first, then context, and only then the global settings, so that neither object sees
    // them change. The profile goes back to a fixed phone320x480, not to a saved one.
    ~SchPanelTest() override {
        panel.reset();
        ctx.reset();
        fnd::Locale::setCurrent(savedLocale);
        fnd::TimeZone::useHost();
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }

    // Can be called again within a test to start over, for instance under another device profile.
    // The old panel is dropped before its context; the routine headers and both routines are
    // loaded before the new panel exists. Everything set on the previous ctx, including its
    // recorded calls, is gone afterwards.
    void make(kvtest::TestScreenContext::Options options = {}) {
        panel.reset();
        ctx.reset();
        ctx = std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR, options);
        ctx->model().routines().loadWkHeaders();
        ctx->model().routines().wkLoadForIds({1, 2});
        panel = std::make_unique<SchPanel>(ctx->context());
        // The weekday names start with Sunday, like the days given to schedule(). The pattern
        // yields texts such as "Wed 28.10.", which the done and resume texts contain.
        panel->setFormats({{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, [](fnd::AbsTime t) {
                               return fnd::DateFormatter::withPattern("EEE d.M.").format(t);
                           }});
        setToday(2026, 10, 28);  // a Wednesday, after the autumn clock change
    }

    // Sets noon, so that a session of the same morning lies in the past and today's midnight
    // differs from the current time. Moving the clock alone is not enough: the model keeps its own
    // current date, which the second call brings up to date.
    void setToday(int year, int month, int day) {
        ctx->clock().set(at(year, month, day, 12));
        ctx->model().refreshCurrentDateIfNeeded();
    }

    // A schedule of the given sessions per day, Sunday first.
    std::shared_ptr<Schedule> schedule(const std::vector<std::vector<std::int32_t>>& days,
                                       int stype = 0) {
        auto sch = std::make_shared<Schedule>();
        sch->idn = 1;
        sch->stype = stype;
        sch->wkIds = {1, 2};
        for (std::size_t i = 0; i < days.size(); ++i) {
            auto day = std::make_shared<SchDay>();
            // Ids run 10, 20, 30 and so on, which keeps them distinct from the indexes: the day at
            // index 4 has uid 50.
            day->uid = static_cast<std::int32_t>(10 * (i + 1));
            for (std::size_t s = 0; s < days[i].size(); ++s) day->wdUids()[s] = days[i][s];
            sch->orderedDays.push_back(day);
        }
        ctx->routinesState.schedule = sch;
        // Rows made for the previous schedule must not survive, because tests replace the schedule
        // on the same panel.
        panel->dropRows();
        return sch;
    }

    // Writes the time both to the day and to the session's slot. A later call for another slot of
    // the day overwrites lastDt even with an earlier time. dayInd is the index of the day, not of
    // a table row.
    static void logged(Schedule& sch, int dayInd, int slot, fnd::AbsTime t) {
        sch.orderedDays[dayInd]->lastDt = t;
        sch.orderedDays[dayInd]->lastDts()[slot] = t;
    }

    // Declared before panel, so that even the implicit member destruction, which runs in reverse
    // order, would remove the panel first.
    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::unique_ptr<SchPanel> panel;
    std::string savedLocale;
};

// The table covers screens with and without the segment switch. In the expected values 1 or 4
// tells whether there is a schedule, and 2 or 8 joins it only on segment 0 or without a switch. 32
// belongs to segment 1 and 128 to segment 2, and a screen without a switch has both at once.
TEST_F(SchPanelTest, PanelsStatusByDeviceSegmentAndSchedule) {
    struct Case {
        bool hasSwitch;
        int segment;
        bool hasSchedule;
        int status;
        int scheduleTablePanel;
    };
    const Case cases[] = {
        {false, 0, true, 1 | 2 | 16 | 32 | 64 | 128, SchPanel::PanelSchedule},
        {false, 0, false, 4 | 8 | 16 | 32 | 64 | 128, SchPanel::PanelIntro},
        {true, 0, true, 1 | 2 | 16 | 64, SchPanel::PanelSchedule},
        {true, 0, false, 4 | 8 | 16 | 64, SchPanel::PanelIntro},
        {true, 1, true, 1 | 16 | 32 | 64, SchPanel::PanelNotes},
        {true, 1, false, 4 | 16 | 32 | 64, SchPanel::PanelNotes},
        {true, 2, true, 1 | 16 | 64 | 128, SchPanel::PanelNotes},
        {true, 2, false, 4 | 16 | 64 | 128, SchPanel::PanelNotes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasSwitch << c.segment << c.hasSchedule);
        const int status = SchPanel::panelsStatus(c.hasSwitch, c.segment, c.hasSchedule);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(SchPanel::panelForTable(!c.hasSwitch, true, status), c.scheduleTablePanel);
        if (!c.hasSwitch) {
            EXPECT_EQ(SchPanel::panelForTable(true, false, status), 2);
        }
    }

    // A session to resume counts as a schedule, but only with its whole saved text.
    EXPECT_FALSE(panel->panelsStatus(true, 0) & SchPanel::HasSchedule);
    // The first text has four fields and is refused; the second has six, of which the fifth may be
    // empty, and is accepted. No schedule is set here, so the single table row is the one for
    // resuming.
    ctx->logging = true;
    ctx->routinesState.lastWkNavData = "815000000;2;1;0";
    panel->takeResumeLogging();
    EXPECT_FALSE(panel->resumeLogging());
    ctx->routinesState.lastWkNavData = "815000000;2;1;0;;1,2";
    panel->takeResumeLogging();
    EXPECT_TRUE(panel->panelsStatus(true, 0) & SchPanel::ShowsSchedule);
    EXPECT_EQ(panel->tableRowCount(), 1);
}

TEST_F(SchPanelTest, WeeklyPositionFindsTheWeekOfASessionLoggedOnAnotherWeekday) {
    // Two weeks from Sunday; Monday of week 2 (row 8) was done on Tuesday, and that Tuesday
    // (row 9) is free.
    std::vector<std::vector<std::int32_t>> days(14);
    days[1] = {kPush};
    days[8] = {kPull};
    days[11] = {kLegs};
    struct Case {
        int day;  // of November 2026 when above 27, else of October
        std::int64_t todayInd;
    };
    const Case cases[] = {
        {29, 11},  // Thursday of week 2
        {31, 13},  // Saturday of week 2
        {2, 1},    // Monday: its row precedes the reference, so the next week, which is week 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        auto sch = schedule(days);
        logged(*sch, 8, 0, at(2026, 10, 27, 18));
        // One number carries the month too: 29 and 31 are October days, 2 is a November day.
        // Thursday the 29th is weekday 4 of the second week, hence row 7 + 4 = 11.
        setToday(2026, c.day > 27 ? 10 : 11, c.day);
        panel->refreshSchPos();
        EXPECT_EQ(panel->sdDoneInd(), 8);
        EXPECT_EQ(panel->sdTodayInd(), c.todayInd);
    }

    // One week only: the week never moves.
    auto week = schedule({{}, {kPush}, {}, {}, {}, {}, {}});
    // Sunday 1 November comes six days after the logged Monday, yet with seven rows there is no
    // other week to go to, so today is row 0.
    logged(*week, 1, 0, at(2026, 10, 26, 18));
    setToday(2026, 11, 1);  // Sunday, before Monday's row
    panel->refreshSchPos();
    EXPECT_EQ(panel->sdDoneInd(), 1);
    EXPECT_EQ(panel->sdTodayInd(), 0);
}

// With stype 1 the position counts days from the last logged one instead of weekdays: day 0 was
// done on the 26th, today is the 28th, so today is 0 + 2 = 2. Labels are then padded numbers, and
// there is no week text.
TEST_F(SchPanelTest, CyclicPositionAndDayLabels) {
    auto sch = schedule({{kPush}, {}, {kPull}, {kLegs}}, 1);
    logged(*sch, 0, 0, at(2026, 10, 26, 18));
    panel->refreshSchPos();
    EXPECT_EQ(panel->sdTodayInd(), sch->dayIndForToday(ctx->model().tdDate()));
    EXPECT_EQ(panel->sdTodayInd(), 2);
    EXPECT_EQ(panel->dayText(0), " 1");
    EXPECT_EQ(panel->dayText(1), " 2");
    EXPECT_EQ(panel->weekText(0), "");
    EXPECT_EQ(panel->markOf(0), SchPanel::Mark::Done);
    EXPECT_EQ(panel->markOf(2), SchPanel::Mark::Today);
}

// Fourteen days give sixteen rows, since the Wednesday takes rows 3 to 5 and an empty day still
// has one row. Every day after it moves down by two: Friday, index 5, is row 7, and Monday of week
// 2, index 8, is row 10.
TEST_F(SchPanelTest, ADayOfThreeSessionsGivesThreeRowsAndOnlyTheFirstIsLabelled) {
    std::vector<std::vector<std::int32_t>> days(14);
    days[3] = {kPush, kPull, kLegs};  // Wednesday of week 1: today
    days[5] = {kFullBody};
    days[6] = {kGone};
    schedule(days);
    panel->refreshSchPos();
    ASSERT_EQ(panel->rows().size(), 16u);

    EXPECT_EQ(panel->markOf(3), SchPanel::Mark::Today);
    EXPECT_EQ(panel->weekText(3), "Week 1");
    EXPECT_EQ(panel->dayText(3), "We");
    for (int r : {4, 5}) {
        EXPECT_FALSE(panel->isFirstRowOfDay(r));
        EXPECT_EQ(panel->markOf(r), SchPanel::Mark::None);
        EXPECT_EQ(panel->weekText(r), "");
        EXPECT_EQ(panel->dayText(r), "");
    }
    EXPECT_EQ(panel->nameText(3), "Push");
    EXPECT_EQ(panel->nameText(7), "Full body basics");  // a one-day routine shows its name
    EXPECT_EQ(panel->weekText(10), "Week 2");

    // A removed routine day: its weekday, no texts, and a tap does nothing.
    EXPECT_EQ(panel->dayText(8), "Sa");
    EXPECT_EQ(panel->nameText(8), "");
    EXPECT_EQ(panel->cellKind(8, 320), "sde");
    panel->select(8, [] {});
    panel->dayInfo(8);
    EXPECT_FALSE(ctx->called("showExLogOptionsForSchDay"));
    EXPECT_FALSE(ctx->called("showWorkoutDayModal"));
}

TEST_F(SchPanelTest, RowsKindsAndHeightsFollowTheScreen) {
    struct Case {
        ui::DeviceProfile profile;
        double sessionHeight;
        const char* sessionKind;
        int pictures;
    };
    const Case cases[] = {
        {ui::DeviceProfile::phone320x480(), 45, "sdt", 0},
        {ui::DeviceProfile::phone375x667(), 64, "sdp", 2},
        {ui::DeviceProfile::phone414x736(), 66, "sdp", 2},
        {ui::DeviceProfile::tablet768x1024(), 66, "sdp", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.name);
        // The profile has to be in place before make(), so that context and panel are built for
        // that screen. The new context also starts with an empty call record, which lets the
        // strips be counted per case.
        ui::Device::setProfile(c.profile);
        make();
        schedule({{kPush}, {}});
        EXPECT_EQ(panel->rowHeight(0, 320), c.sessionHeight);
        EXPECT_EQ(panel->cellKind(0, 320), c.sessionKind);
        EXPECT_EQ(panel->rowHeight(1, 320), 45);
        EXPECT_EQ(panel->cellKind(1, 320), "sde");
        const auto strips = ctx->callsNamed("exImgCircStripForExs");
        ASSERT_EQ(strips.size(), c.pictures ? 1u : 0u);
        if (c.pictures) {
            EXPECT_EQ(strips[0].args, (std::vector<std::string>{"5", std::to_string(c.pictures)}));
        }
    }
}

// Days are counted by calendar date, not by elapsed hours: 23:00 on the 27th is only 13 hours
// before the current noon but reads "yesterday". The three sessions share day 0, so slot and row
// number are the same here.
TEST_F(SchPanelTest, DoneTextsCountDaysAcrossTheClockChange) {
    auto sch = schedule({{kPush, kPull, kLegs}, {}, {}, {}, {}, {}, {}});
    struct Case {
        int slot;
        fnd::AbsTime when;
        const char* text;
    };
    const Case cases[] = {
        {0, at(2026, 10, 28, 9), "\u2713Wed 28.10., today"},
        {1, at(2026, 10, 27, 23), "\u2713Tue 27.10., yesterday"},
        {2, at(2026, 10, 23, 7), "\u2713Fri 23.10., 5 days ago"},
    };
    for (const auto& c : cases) logged(*sch, 0, c.slot, c.when);
    for (const auto& c : cases) EXPECT_EQ(panel->doneText(c.slot), c.text);
    // A time of zero means the session was never logged, so the text is empty.
    sch->orderedDays[0]->lastDts()[1] = 0;
    EXPECT_EQ(panel->doneText(1), "");
}

// Row 0 lies three days before today. Subtracting 3 * 24 hours from midnight of the 28th would
// give 01:00 on the 25th, because that day has 25 hours; the expected value is its midnight.
TEST_F(SchPanelTest, RowDatesAreCalendarDaysFromToday) {
    std::vector<std::vector<std::int32_t>> days(7);
    days[0] = {kPush};  // Sunday 25 October, the day of the clock change
    days[6] = {kPull};  // Saturday
    schedule(days);
    panel->refreshSchPos();
    ASSERT_EQ(panel->sdTodayInd(), 3);
    EXPECT_EQ(panel->dateForSchRow(0), at(2026, 10, 25));
    EXPECT_EQ(panel->dateForSchRow(6), at(2026, 10, 31));
    EXPECT_EQ(panel->dateForSchRow(3), ctx->model().tdDate());
}

// The arguments after the texts are left edge, row height and width. A name line is 20 high and
// the done text begins 4 below the name: 10 + 20 + 4 = 34 with one line, 0 + 40 + 4 = 44 with two,
// 2 + 80 + 4 = 86 with four.
TEST_F(SchPanelTest, ANameTakesTheLinesItNeeds) {
    const auto oneLine = SchPanel::placeLabels("Push", "", 90, 64, 120);
    EXPECT_EQ(oneLine.name, (gfx::Rect{90, 22, 120, 20}));
    const auto withDone = SchPanel::placeLabels("Push", "\u2713Wed", 90, 64, 120);
    EXPECT_EQ(withDone.name, (gfx::Rect{90, 10, 120, 20}));
    EXPECT_EQ(withDone.done, (gfx::Rect{90, 34, 120, 15}));
    const auto twoLines = SchPanel::placeLabels("A training day name", "\u2713Wed", 90, 64, 120);
    EXPECT_EQ(twoLines.nameLines, 2);
    EXPECT_EQ(twoLines.name, (gfx::Rect{90, 0, 120, 40}));
    EXPECT_EQ(twoLines.done, (gfx::Rect{90, 44, 120, 15}));
    // A name of four lines, whole in the row grown for it.
    const std::string longName = "A very long name of a training day that wraps";
    const auto fourLines = SchPanel::placeLabels(longName, "\u2713Wed", 90, 108, 120);
    EXPECT_EQ(fourLines.nameLines, 4);
    EXPECT_EQ(fourLines.name, (gfx::Rect{90, 2, 120, 80}));
    EXPECT_EQ(fourLines.done, (gfx::Rect{90, 86, 120, 15}));
    // A short name leaves a long done text two lines.
    const auto longDone = SchPanel::placeLabels("Push", longName, 90, 45, 120);
    EXPECT_EQ(longDone.nameLines, 1);
    EXPECT_EQ(longDone.doneLines, 2);
    EXPECT_EQ(longDone.done, (gfx::Rect{90, 16, 120, 30}));
}

TEST_F(SchPanelTest, SelectingASessionOpensTheLogOptionsForItsDate) {
    auto sch = schedule({{}, {}, {}, {}, {kPush, kPull}, {}, {}});
    panel->refreshSchPos();
    panel->rows();
    // The whole sequence of calls is compared below, so whatever was recorded while positions and
    // rows were built has to be cleared first.
    ctx->clearCalls();
    panel->select(5, [] {});  // Thursday's second session: Pull, day 2 of routine 2
    EXPECT_EQ(ctx->names(), (std::vector<std::string>{"hkRequestPermissions", "hkSyncMeasurements",
                                                      "loadWorkoutIfNeeded", "exLoadListInd",
                                                      "showExLogOptionsForSchDay"}));
    // The exercise list is the routine's day 2 when the options open.
    EXPECT_EQ(ctx->exlibState.exerciseWkDayInd, 1);
    const auto args = ctx->callsNamed("showExLogOptionsForSchDay")[0].args;
    // The day's uid is 10 * (4 + 1) = 50, and the date is Thursday's midnight, one day after
    // today. The cast to an integer keeps decimals out of the expected text.
    EXPECT_EQ(args, (std::vector<std::string>{
                        std::to_string(sch->orderedDays[4]->uid),
                        std::to_string(static_cast<long long>(at(2026, 10, 29))), "2"}));
    EXPECT_EQ(ctx->routinesState.workout->idn, 2);
}

TEST_F(SchPanelTest, TheResumeRowReopensTheSavedLog) {
    schedule({{kPush}});
    ctx->logging = true;
    const fnd::AbsTime date = at(2026, 10, 28, 10);
    // The saved text begins with the date; its third field is the routine and its fourth the
    // zero-based day, so 2 and 1 lead to "Pull". The last field holds the ids that are handed on
    // to editExLog.
    ctx->routinesState.lastWkNavData =
        std::to_string(static_cast<long long>(date)) + ";3;2;1;x;101,102";
    panel->takeResumeLogging();
    // One row for the scheduled session plus the resume row, which comes first and pushes the
    // schedule's rows down by one.
    ASSERT_EQ(panel->tableRowCount(), 2);
    EXPECT_EQ(panel->cellKind(0, 320), "sr");
    EXPECT_EQ(panel->resumeName(), "Pull");
    EXPECT_EQ(panel->resumeDone(), "Wed 28.10. Push, pull, legs");
    EXPECT_EQ(panel->rowToShow(), 0);

    bool navigationBar = false;
    panel->select(0, [&] { navigationBar = true; });
    EXPECT_TRUE(navigationBar);
    const auto log = ctx->callsNamed("editExLog");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].args, (std::vector<std::string>{std::to_string(static_cast<long long>(date)),
                                                     "3", "0", "101,102", "0"}));
    EXPECT_EQ(ctx->exlibState.exerciseWkDayInd, 1);
    EXPECT_TRUE(ctx->called("hkCacheWorkouts"));

    // A routine that is gone: the date alone, and the log still opens.
    ctx->routinesState.lastWkNavData = std::to_string(static_cast<long long>(date)) + ";0;-77;0;;";
    // No routine has the id -77, so there is no day name to show and the date moves into the
    // name's place.
    panel->takeResumeLogging();
    EXPECT_EQ(panel->resumeName(), "Wed 28.10.");
    EXPECT_EQ(panel->resumeDone(), "");
}

// Routines are listed in the order in which they first appear: Push brings routine 2, then the
// full-body day brings routine 1. Later days of the same routines add nothing, and neither does
// the day that no longer exists.
TEST_F(SchPanelTest, EditingCollectsEachScheduledRoutineOnce) {
    schedule({{kPush}, {kFullBody, kPull}, {kGone}, {kLegs, kFullBody}});
    const auto routines = panel->collectSchRoutines();
    ASSERT_EQ(routines.size(), 2u);
    EXPECT_EQ(routines[0]->idn, 2);
    EXPECT_EQ(routines[1]->idn, 1);
    // Only indexes 0 and 1 exist, so 2 is refused. Index 1 selects routine 1, and editWk() then
    // makes a temporary copy of it before it opens the details.
    EXPECT_FALSE(panel->editSchRoutineInd(2));
    ASSERT_TRUE(panel->editSchRoutineInd(1));
    panel->editWk();
    EXPECT_TRUE(ctx->model().routines().wkTmpExists(1));
    EXPECT_EQ(ctx->callsNamed("showWorkoutDetailsForIdn")[0].args,
              (std::vector<std::string>{"1", "1", "0"}));
}

}  // namespace
