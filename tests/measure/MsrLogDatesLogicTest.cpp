/*
 * Checks the rows, texts, goals and deletions behind a measurement's year list without opening a
 * screen. Values go into the store of a test context first, then MsrLogDatesLogic is built on that
 * context and asked for its rows, which rows() turns into short strings for comparison. Many
 * values are dated in the year before today's and reached with switchYear(0), so those lists don't
 * depend on how much of this year has passed. Language and region matter too, as the expected
 * texts and units rest on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/measure/MsrLogDatesLogic.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr double kMsrDay = 86400;

class MsrLogDatesLogicTest : public ::testing::Test {
  protected:
    // Members are built in the order they are declared: locale first keeps the region found, then
    // the comma expression sets en_US, and ctx is built under it. With ctx declared above locale,
    // the destructor would put back en_US instead of the region found.
    MsrLogDatesLogicTest() : locale(fnd::Locale::current()), ctx((setLocale(), KV_BUNDLE_DIR)) {
        fnd::Bundle::main().setLanguage("en");
        const auto now = fnd::Calendar::current().components(fnd::mainLoop().now());
        year = now.year;
        month = now.month;
    }
    ~MsrLogDatesLogicTest() override { fnd::Locale::setCurrent(locale); }
    static void setLocale() { fnd::Locale::setCurrent("en_US"); }

    // Local midnight of that day plus hours.
    static double at(int y, int m, int d, double hours = 9) {
        fnd::DateComponents c;
        c.year = y;
        c.month = m;
        c.day = d;
        return fnd::Calendar::current().date(c) + hours * 3600;
    }
    void save(int idn, double date, double val, int units = 1, int src = 0) {
        Msr msr;
        msr.idn = idn;
        msr.date = date;
        msr.val = val;
        msr.units = units;
        msr.src = src;
        ASSERT_TRUE(ctx.model().measurements().msrSave(msr));
    }
    bool stored(int idn, double date) {
        auto msr = ctx.model().measurements().msrLoad(idn, date);
        return msr && msr->val != 0;
    }
    // "M" for a month row (its number), "d<day>:<value>" for a value row.
    static std::vector<std::string> rows(const MsrLogDatesLogic& logic) {
        std::vector<std::string> out;
        for (int r = 0; r < logic.rowCount(); ++r) {
            if (const LogMonth* m = logic.monthAt(r)) {
                out.push_back("M" + std::to_string(m->month) + (m->expanded ? "+" : ""));
                continue;
            }
            const auto texts = logic.dayTexts(r);
            out.push_back("d" + texts.dayOfMonth + ":" + texts.value);
        }
        return out;
    }

    std::string locale;
    kvtest::TestScreenContext ctx;
    int year = 0, month = 0;
};

}  // namespace

TEST_F(MsrLogDatesLogicTest, AYearListsOnlyItsMonthsWithValuesInTheChosenOrder) {
    const int last = year - 1;
    save(0, at(last, 2, 3), 80);
    save(0, at(last, month, 10, 8), 81);
    save(0, at(last, month, 10, 19), 81.5);
    save(0, at(last, 11, 20), 82);

    MsrLogDatesLogic logic(ctx.context(), 0, 0);
    // Nothing this year: the units are the language's (imperial in English).
    EXPECT_EQ(logic.selectedUnits(), 0);
    logic.setSelectedUnits(1);
    EXPECT_EQ(logic.rowCount(), 0);
    logic.switchYear(0);
    EXPECT_EQ(logic.selectedYear(), last);
    const std::string today = "M" + std::to_string(month) + "+";
    // Today's month number opens; two values of one day are two rows.
    std::vector<std::string> expected = {"M2", today, "d10:81.0", "d10:81.5", "M11"};
    // In February the values of the 3rd and the 10th would share one open month, and in November
    // those of the 10th and the 20th; the list above would then not hold.
    if (month == 2 || month == 11) GTEST_SKIP() << "the test's months meet today's";
    EXPECT_EQ(rows(logic), expected);

    ctx.prefs.scrRecentFirst = true;
    MsrLogDatesLogic recent(ctx.context(), 0, 0);
    recent.setSelectedUnits(1);
    recent.switchYear(0);
    EXPECT_EQ(rows(recent), (std::vector<std::string>{"M11", today, "d10:81.5", "d10:81.0", "M2"}));
    // A closed month opens on a tap and closes again.
    ASSERT_TRUE(recent.toggleMonth(0));
    EXPECT_EQ(recent.rowCount(), 6);
    EXPECT_TRUE(recent.toggleMonth(0));
    // With November closed again, row 2 is the 19 o'clock value and not a month, so there is
    // nothing to toggle.
    EXPECT_FALSE(recent.toggleMonth(2));
}

TEST_F(MsrLogDatesLogicTest, SwitchingTheSideKeepsTheOpenMonths) {
    // Left and right arm (3 and 4): the right one has nothing in March.
    save(3, at(year - 1, 1, 5), 30);
    save(4, at(year - 1, 1, 5), 32);
    save(3, at(year - 1, 3, 7), 31);
    MsrLogDatesLogic logic(ctx.context(), 3, 0);
    ASSERT_TRUE(logic.hasSides());
    logic.setSelectedUnits(1);
    logic.switchYear(0);
    // An open January puts its value into row 1 and March into row 2, so the second call needs the
    // first one done.
    logic.toggleMonth(0);  // January
    logic.toggleMonth(2);  // March
    EXPECT_EQ(rows(logic), (std::vector<std::string>{"M1+", "d5:30.00", "M3+", "d7:31.00"}));
    logic.switchSide(2);
    EXPECT_EQ(rows(logic), (std::vector<std::string>{"M1+", "d5:32.00"}));
    // The average of every date of either side: in March the right side's last value stands in.
    // March was not listed on the right side, so it comes back closed.
    logic.switchSide(1);
    EXPECT_EQ(rows(logic), (std::vector<std::string>{"M1+", "d5:31.00", "M3"}));
    logic.toggleMonth(2);
    // January gives (30 + 32) / 2 = 31. In March the left side's 31 meets the right side's 32 from
    // January: (31 + 32) / 2 = 31.5.
    EXPECT_EQ(rows(logic), (std::vector<std::string>{"M1+", "d5:31.00", "M3+", "d7:31.50"}));
    // Inches: centimetres / 2.54.
    logic.setSelectedUnits(0);
    EXPECT_EQ(logic.dayTexts(1).value, "12.20");
}

TEST_F(MsrLogDatesLogicTest, ValuesAreWrittenWithTheDecimalsOfTheirId) {
    struct Case {
        int idn;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, 2000, "2000.0"},     // a weight never drops its decimals
        {21, 12345.6, "12346"},  // above 10000 a value without unit has none
        {21, 9999.95, "9999.95"}, {20, 1800.4, "1800"}, {15, 180.4, "180"},
    };
    // No values are stored here: valueText() needs just the id the object was built with. For id
    // 21, 9999.95 lies under 10000 and keeps two decimals, while 12345.6 is rounded up to 12346,
    // not cut.
    for (const Case& c : cases) {
        MsrLogDatesLogic logic(ctx.context(), c.idn, 0);
        EXPECT_EQ(logic.valueText(c.value), c.text) << c.idn;
    }
}

TEST_F(MsrLogDatesLogicTest, TheFriendsFileAndComputedMassesAreReadOnly) {
    EXPECT_FALSE(MsrLogDatesLogic(ctx.context(), 0, 0).readOnly());
    EXPECT_TRUE(MsrLogDatesLogic(ctx.context(), 2010, 0).readOnly());
    EXPECT_TRUE(MsrLogDatesLogic(ctx.context(), 2011, 0).readOnly());
    ctx.prefs.fileId = 200;
    EXPECT_TRUE(MsrLogDatesLogic(ctx.context(), 0, 0).readOnly());
}

TEST_F(MsrLogDatesLogicTest, HealthStoreValuesAreMarkedByTheCacheRange) {
    const double today = ctx.model().tdDate();
    // The newest and the oldest value share source 1 and still get different images, so age counts
    // along with the source; the value from source 0 gets none.
    save(0, today - 2 * kMsrDay + 3600, 80, 1, 1);
    save(0, today - 5 * kMsrDay + 3600, 79, 1, 0);
    save(0, today - 40 * kMsrDay + 3600, 78, 1, 1);
    MsrLogDatesLogic logic(ctx.context(), 0, 0);
    // Open every month of the year that holds one of the values.
    for (int r = 0; r < logic.rowCount(); ++r)
        if (logic.monthAt(r) && !logic.monthAt(r)->expanded) logic.toggleMonth(r);
    std::vector<std::string> marks;
    for (int r = 0; r < logic.rowCount(); ++r)
        if (logic.dayAt(r))
            marks.push_back(logic.dayTexts(r).value + "=" + logic.dayTexts(r).sourceImage);
    // Forty days before 20 January is 11 December, and such a value is not in this year's list, so
    // the three marks can be expected only later in the year.
    if (fnd::Calendar::current().components(today - 40 * kMsrDay).year != year)
        GTEST_SKIP() << "the older value lies in last year";
    EXPECT_EQ(marks, (std::vector<std::string>{"78.0=TPicHK.png", "79.0=", "80.0=TPicHKAct.png"}));
}

TEST_F(MsrLogDatesLogicTest, TheAverageSidesGoalIsTheMeanOfBothSides) {
    const double today = ctx.model().tdDate();
    // Goals are indexed by measurement id in one array, 3 left and 4 right. Writing through the
    // pointer changes the records in memory that the logic reads, with no save in between.
    MsrGoalStruct* left = ctx.model().measurements().msrgoalsRef() + 3;
    MsrGoalStruct* right = ctx.model().measurements().msrgoalsRef() + 4;
    *left = {0, 0, 30, today + 10 * kMsrDay, 0, 0};
    *right = {0, 0, 34, today + 20 * kMsrDay, 0, 0};
    struct Case {
        int side;
        double value, date;
    };
    // For the average the value is (30 + 34) / 2 = 32, and the date is the nearer one, 10 days
    // ahead and not the mean of 15.
    for (const Case& c : {Case{0, 30, today + 10 * kMsrDay}, Case{1, 32, today + 10 * kMsrDay},
                          Case{2, 34, today + 20 * kMsrDay}}) {
        MsrLogDatesLogic logic(ctx.context(), 3, c.side);
        EXPECT_EQ(logic.currentGoal().val, c.value) << c.side;
        EXPECT_EQ(logic.currentGoal().dt, c.date) << c.side;
    }
    // Only the right side has a goal: the average takes it alone.
    *left = {};
    // Counting the empty side as zero would give 17 here.
    EXPECT_EQ(MsrLogDatesLogic(ctx.context(), 3, 1).currentGoal().val, 34);
    // No goal at all.
    *right = {};
    EXPECT_EQ(MsrLogDatesLogic(ctx.context(), 3, 1).goalTexts().value, "-");
    // The average has no record of its own to edit, so no id comes back; the right side gives id 4
    // even with its goal cleared.
    EXPECT_FALSE(MsrLogDatesLogic(ctx.context(), 3, 1).goalIdnForEdit());
    EXPECT_EQ(MsrLogDatesLogic(ctx.context(), 3, 2).goalIdnForEdit(), 4);
}

TEST_F(MsrLogDatesLogicTest, DeletingARowDeletesBothSidesAtThatMoment) {
    const double t = at(year - 1, 6, 1);
    save(5, t, 40);
    save(6, t, 41);
    save(5, t + kMsrDay, 42);
    // The right side is shown; its row stands for both.
    MsrLogDatesLogic logic(ctx.context(), 5, 2);
    logic.setSelectedUnits(1);
    logic.switchYear(0);
    // June is open already when today is in June, and toggling it then would close it.
    if (!logic.monthAt(0)->expanded) logic.toggleMonth(0);
    ASSERT_EQ(rows(logic), (std::vector<std::string>{"M6+", "d1:41.00"}));
    EXPECT_FALSE(logic.removeRow(0));
    // Row 0 is the month and cannot be removed. Taking out row 1 changes the list at once, leaving
    // the month row, while the store waits for applyDeletes().
    ASSERT_TRUE(logic.removeRow(1));
    EXPECT_EQ(logic.rowCount(), 1);
    const auto plan = logic.deletePlan();
    // The shown id 6 brings its other side 5 along at the same moment; the value of id 5 a day
    // later has to survive.
    EXPECT_EQ(plan.values, (std::vector<std::pair<int, double>>{{5, t}, {6, t}}));
    EXPECT_FALSE(plan.recalc);
    logic.applyDeletes();
    EXPECT_FALSE(stored(5, t));
    EXPECT_FALSE(stored(6, t));
    EXPECT_TRUE(stored(5, t + kMsrDay));
    EXPECT_TRUE(ctx.called("hkSyncMeasurements"));
}

TEST_F(MsrLogDatesLogicTest, DeletingWeightsRecomputesFromTheEarliestToADayAfterTheLatest) {
    const double a = at(year - 1, 4, 2), b = at(year - 1, 4, 20), c = at(year - 1, 4, 9);
    for (double t : {a, b, c}) save(0, t, 80);
    MsrLogDatesLogic logic(ctx.context(), 0, 0);
    logic.switchYear(0);
    if (!logic.monthAt(0)->expanded) logic.toggleMonth(0);
    ASSERT_EQ(logic.rowCount(), 4);
    // Rows run month, 2nd, 9th, 20th. The lower row goes first, as removing row 1 would move the
    // 20th up to row 2.
    ASSERT_TRUE(logic.removeRow(3));  // the 20th
    ASSERT_TRUE(logic.removeRow(1));  // the 2nd
    const auto plan = logic.deletePlan();
    ASSERT_TRUE(plan.recalc);
    EXPECT_EQ(plan.recalc->from, a);
    EXPECT_EQ(plan.recalc->to, b + kMsrDay);
    logic.applyDeletes();
    EXPECT_FALSE(stored(0, a));
    EXPECT_TRUE(stored(0, c));
    // Rebuilt rows drop what was pending.
    EXPECT_FALSE(logic.hasPendingDeletes());
    EXPECT_EQ(logic.rowCount(), 2);
}

TEST_F(MsrLogDatesLogicTest, ASkinfoldValueOpensTheMethodItWasSavedWith) {
    const double withMethod = at(year - 1, 8, 1), alone = at(year - 1, 8, 2);
    save(103, withMethod, 15);
    save(204, withMethod, 12);
    save(204, alone, 11);
    MsrLogDatesLogic logic(ctx.context(), 204, 0);
    EXPECT_TRUE(logic.isFat());
    // A value of id 103 saved at the same moment names the method. With 204 alone at its moment
    // the answer is 100, and an object opened on 102 answers 102 although 103 lies at that moment.
    EXPECT_EQ(logic.fatMethodAt(withMethod), 103);
    EXPECT_EQ(logic.fatMethodAt(alone), 100);
    EXPECT_EQ(MsrLogDatesLogic(ctx.context(), 102, 0).fatMethodAt(withMethod), 102);
}

TEST_F(MsrLogDatesLogicTest, TheComparisonAsksToShareUntilTheUserAgrees) {
    MsrLogDatesLogic logic(ctx.context(), 0, 0);
    using V = MsrHistoryLogic::ViewChoice;
    EXPECT_EQ(logic.viewFor(0), V::Table);
    EXPECT_EQ(logic.viewFor(1), V::Chart);
    EXPECT_EQ(logic.viewFor(2), V::AskToShare);
    // A refusal is not remembered: the setting stays 0 and choice 2 asks again. Agreement writes
    // 1, which the same object sees on its next viewFor().
    EXPECT_FALSE(logic.answerShare(false));
    EXPECT_EQ(ctx.prefs.srvStatsOn, 0);
    EXPECT_EQ(logic.viewFor(2), V::AskToShare);
    EXPECT_TRUE(logic.answerShare(true));
    EXPECT_EQ(ctx.prefs.srvStatsOn, 1);
    EXPECT_EQ(logic.viewFor(2), V::Compare);
}
