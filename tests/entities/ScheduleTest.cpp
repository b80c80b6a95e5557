/*
 * Checks how a training schedule orders its days, finds the day due today, dates a day, and
 * survives being saved or copied. A schedule is either weekly, where a day's place follows the
 * weekday, or cyclic (stype 1), where places are counted on from the last date of a day. Tests
 * that turn times into dates use a fixture that fixes the time zone, since the results depend on
 * where midnight falls.
 */
#include "Classes/entities/Schedule.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// 2026-12-13 00:00 UTC, a Sunday.
constexpr double kSunday = 818812800;
// Times are seconds counted from 2001-01-01 UTC: kSunday divided by 86,400 is exactly 9477 days.
// Adding kDay moves by one calendar day as long as no clock change lies between.
constexpr double kDay = 86400;

// Fills just the first session slot. A wdUid of 0 makes a day without sessions, and a lastDt of 0
// stands for no date yet.
std::shared_ptr<SchDay> day(int32_t uid, int32_t wdUid = 0, double lastDt = 0) {
    auto d = std::make_shared<SchDay>();
    d->uid = uid;
    d->wdUids()[0] = wdUid;
    d->lastDt = lastDt;
    return d;
}

std::vector<int32_t> uids(const Schedule& s) {
    std::vector<int32_t> out;
    for (const auto& d : s.orderedDays) out.push_back(d->uid);
    return out;
}

// The time zone is state shared by the whole process, so it is saved first and put back in
// TearDown, which runs even when an assertion ends the test early. Without that, tests run later
// would see UTC or Berlin.
class ScheduleDates : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = fnd::TimeZone::current().id();
        ASSERT_TRUE(fnd::TimeZone::setCurrent("UTC"));
    }
    void TearDown() override { fnd::TimeZone::setCurrent(saved_); }

  private:
    std::string saved_;
};

}  // namespace

TEST(Schedule, RowsAndWeekdays) {
    Schedule s;
    s.setFirstWeekday(2);
    // Weekdays run from 1, Sunday, to 7. With 2 as the first weekday, row 5 is 2 + 5 = 7, and row
    // 6 would be 8 and wraps to 1. Row 13 is the same weekday one week on.
    EXPECT_EQ(s.schRowToWeekDay(0), 2);
    EXPECT_EQ(s.schRowToWeekDay(5), 7);
    EXPECT_EQ(s.schRowToWeekDay(6), 1);
    EXPECT_EQ(s.schRowToWeekDay(13), 1);
    EXPECT_EQ(s.schWeekDayToRow(1), 6);
    EXPECT_EQ(s.schWeekDayToRow(2), 0);
}

TEST(Schedule, FirstWeekdayReordersWeeksBothWays) {
    Schedule s;
    for (int32_t i = 1; i <= 7; ++i) s.orderedDays.push_back(day(i * 10));
    s.setFirstWeekday(2);
    EXPECT_EQ(uids(s), (std::vector<int32_t>{20, 30, 40, 50, 60, 70, 10}));
    // The days are turned from their present order, not from a Sunday start: going from 2 to 7
    // moves the list five places, which brings 70 to the front.
    s.setFirstWeekday(7);
    EXPECT_EQ(uids(s), (std::vector<int32_t>{70, 10, 20, 30, 40, 50, 60}));
    s.setFirstWeekday(1);
    EXPECT_EQ(uids(s), (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70}));

    Schedule partial;
    for (int32_t i = 1; i <= 10; ++i) partial.orderedDays.push_back(day(i * 10));
    partial.setFirstWeekday(2);
    // The seven full days turn as one week. The three left over turn among themselves, so 80, 90,
    // 100 becomes 90, 100, 80 and no day crosses into the other week.
    EXPECT_EQ(uids(partial), (std::vector<int32_t>{20, 30, 40, 50, 60, 70, 10, 90, 100, 80}));

    Schedule cyclic;
    cyclic.stype = 1;
    cyclic.orderedDays = {day(10), day(20)};
    // A cyclic schedule has no weekdays to line up with, so its order must stay as it is.
    cyclic.setFirstWeekday(3);
    EXPECT_EQ(uids(cyclic), (std::vector<int32_t>{10, 20}));
}

TEST(Schedule, SessionsOfADay) {
    SchDay d;
    const int32_t slots[4] = {0, 7, 0, 9};
    for (int i = 0; i < 4; ++i) {
        d.wdUids()[i] = slots[i];
        d.lastDts()[i] = slots[i] * 100.0;
    }
    // Closing the gaps must move ids and dates together, or session 7 would end up with another
    // session's date. The order of the remaining sessions is kept.
    d.removeEmptySessions();
    EXPECT_EQ((std::vector<int32_t>(d.wdUids(), d.wdUids() + 4)),
              (std::vector<int32_t>{7, 9, 0, 0}));
    EXPECT_EQ((std::vector<double>(d.lastDts(), d.lastDts() + 4)),
              (std::vector<double>{700, 900, 0, 0}));
    EXPECT_EQ(d.countActiveSessions(), 2);
    EXPECT_TRUE(d.hasWdUid(9));
    d.deleteSessionInd(0);
    EXPECT_EQ(d.wdUids()[0], 9);
    // Index 7 is past the four slots and is ignored, so session 9, moved to slot 0 by the deletion
    // before, is still counted.
    d.deleteSessionInd(7);
    EXPECT_EQ(d.countActiveSessions(), 1);
}

TEST(Schedule, SetLengthDropsEmptyDaysFromTheEndFirst) {
    Schedule s;
    for (int32_t i = 1; i <= 9; ++i) s.orderedDays.push_back(day(i * 10, i % 3 == 0 ? 0 : i));
    // Days 30, 60 and 90 have no session. Cutting nine to seven takes 90 and 60; cutting to five
    // takes 30, the last empty one, and then 80 from the end.
    s.setLength(7);
    EXPECT_EQ(uids(s), (std::vector<int32_t>{10, 20, 30, 40, 50, 70, 80}));
    s.setLength(5);
    EXPECT_EQ(uids(s), (std::vector<int32_t>{10, 20, 40, 50, 70}));
    s.setLength(6);
    EXPECT_EQ(s.orderedDays.size(), 6u);
    // The day added by growing to six is empty and gets 'x'. Letters count days from 1, so day 3,
    // uid 40, is 'C'.
    EXPECT_EQ(s.getLetterOfDay(6), 'x');
    EXPECT_EQ(s.getLetterOfDay(3), 'C');
}

TEST_F(ScheduleDates, CyclicTodayAdvancesOverRestDays) {
    Schedule s;
    s.stype = 1;
    s.orderedDays = {day(10, 1, kSunday - kDay), day(20), day(30, 3)};
    // The last date is Saturday, for index 0. The rest day at index 1 still takes up Sunday,
    // Monday is index 2, and Tuesday wraps to 0. A time before the last date gives 0 as well.
    struct Case {
        double today;
        int32_t expected;
    } cases[] = {
        {kSunday - kDay, 0},        {kSunday - kDay + 3600, 0},     {kSunday + 3600, 1},
        {kSunday + kDay + 3600, 2}, {kSunday + 2 * kDay + 3600, 0}, {kSunday - 2 * kDay, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(s.dayIndForToday(c.today), c.expected) << c.today;
    Schedule weekly;
    weekly.orderedDays = s.orderedDays;
    // A weekly schedule goes by the weekday and not by lastDt: this Sunday is index 0, where the
    // cyclic one would give 1.
    EXPECT_EQ(weekly.dayIndForToday(kSunday), 0);
}

TEST_F(ScheduleDates, DateOfADay) {
    Schedule cyclic;
    cyclic.stype = 1;
    cyclic.orderedDays = {day(10, 1, kSunday - 2 * kDay + 3600), day(20), day(30, 3)};
    // Index 0 was last dated Friday 01:00, so index 1 is Saturday 01:00, even though that has
    // passed. Index 0 itself comes one round of three days later, on Monday. The hour of lastDt is
    // kept.
    EXPECT_EQ(cyclic.dateForDayInd(1, kSunday + 600), kSunday - kDay + 3600);
    EXPECT_EQ(cyclic.dateForDayInd(0, kSunday + 600), kSunday + kDay + 3600);
    EXPECT_EQ(cyclic.dateForDayInd(3, kSunday + 600), std::nullopt);
    EXPECT_EQ(cyclic.dateForDayInd(-1, kSunday + 600), std::nullopt);
    cyclic.orderedDays[0]->lastDt = 0;
    // With no last date to count from, the answer is the start of the given day, 00:00 and not
    // 00:10.
    EXPECT_EQ(cyclic.dateForDayInd(2, kSunday + 600), kSunday);

    Schedule weekly;
    for (int32_t i = 1; i <= 7; ++i) weekly.orderedDays.push_back(day(i * 10));
    const double wednesday = kSunday + 3 * kDay + 5000;
    EXPECT_EQ(weekly.dateForDayInd(0, wednesday), kSunday);
    EXPECT_EQ(weekly.dateForDayInd(6, wednesday), kSunday + 6 * kDay);
    weekly.setFirstWeekday(2);
    // Index 6 now holds Sunday, and its date is the Sunday that opens the calendar week, one day
    // before the Monday at index 0.
    EXPECT_EQ(weekly.dateForDayInd(6, wednesday), kSunday);
    EXPECT_EQ(weekly.dateForDayInd(0, wednesday), kSunday + kDay);
}

// The week of the autumn clock change in Berlin: Sunday 26 October 2025 lasts 25 hours, so the
// Saturday after it is six calendar days, not six times 86,400 s, away.
TEST_F(ScheduleDates, ADayAfterTheClockChangeKeepsItsDate) {
    ASSERT_TRUE(fnd::TimeZone::setCurrent("Europe/Berlin"));
    const auto calendar = fnd::Calendar::current();
    fnd::DateComponents c;
    c.year = 2025;
    c.month = 10;
    c.day = 26;
    const double sunday = calendar.date(c);
    c.month = 11;
    c.day = 1;
    const double saturday = calendar.date(c);
    Schedule weekly;
    for (int32_t i = 1; i <= 7; ++i) weekly.orderedDays.push_back(day(i * 10));
    // Six times 86,400 s from Sunday's midnight would end at 23:00 on Friday 31 October, the wrong
    // date.
    EXPECT_EQ(weekly.dateForDayInd(6, sunday + 12 * 3600), saturday);

    Schedule cyclic;
    cyclic.stype = 1;
    cyclic.orderedDays = {day(10, 1, sunday - kDay), day(20), day(30)};
    // The last date is Saturday 25 October, so index 0 returns three calendar days later, on
    // Tuesday 28 October at local midnight, although the day asked about is 1 November.
    EXPECT_EQ(cyclic.dateForDayInd(0, saturday),
              calendar.adding(sunday, fnd::Calendar::Unit::Day, 2));
}

TEST(Schedule, DictionaryRoundTripAndCopy) {
    Schedule s;
    s.idn = 4;
    s.stype = 1;
    s.wkIds = {-3};
    s.orderedDays = {day(10, 55, 1234.6), day(20)};
    s.orderedDays[0]->lastDts()[0] = 99.4;
    const nlohmann::json dic = s.propsToDic();
    // Dates are written as whole seconds, rounded to the nearest: 1234.6 becomes 1235 and 99.4
    // becomes 99.
    EXPECT_EQ(dic["d"][0]["d"], 1235);
    EXPECT_EQ(dic["d"][0]["d0"], 99);
    EXPECT_FALSE(dic.contains("w"));
    auto back = Schedule::withProps(nlohmann::json::parse(s.toString()));
    EXPECT_EQ(back->idn, 4);
    EXPECT_EQ(back->stype, 1);
    EXPECT_EQ(back->firstWeekday(), 1);
    EXPECT_EQ(uids(*back), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(back->orderedDays[0]->wdUids()[0], 55);
    // wkIds is not part of the saved form, so it is lost here, while copy() below keeps it.
    EXPECT_TRUE(back->wkIds.empty());

    // A value of the wrong type under "d" is read as no days instead of failing.
    auto sparse = Schedule::withProps(nlohmann::json{{"d", "junk"}});
    EXPECT_EQ(sparse->firstWeekday(), 0);
    EXPECT_TRUE(sparse->orderedDays.empty());

    auto c = s.copy();
    EXPECT_EQ(c->wkIds, s.wkIds);
    // The copy owns new day objects, so changing its days leaves the source alone. Unlike the
    // saved form, it keeps lastDt unrounded.
    EXPECT_NE(c->orderedDays[0], s.orderedDays[0]);
    EXPECT_EQ(c->orderedDays[0]->lastDt, 1234.6);
}
