/*
 * Checks the calendar arithmetic of WsUtils: period bounds, day counts, weekdays, ages and the
 * hour count from a reference in 2000. A CalendarScope fixes locale and time zone, builds local
 * times and, where a result depends on today, sets the current time. Many cases sit on daylight
 * saving changes, zone borders or year ends, where counting in blocks of 86400 seconds would give
 * another answer.
 */
#include <gtest/gtest.h>

#include "Classes/entities/WsUtils.h"
#include "tests/entities/CalendarScope.h"

using kvtest::CalendarScope;

namespace {

TEST(WsUtilsDates, YearAndMonthBoundsAreLocalMidnights) {
    CalendarScope scope("en_US", "Europe/Berlin");
    // 2021-01-01 00:00 +01:00 is Unix 1609455600.
    const fnd::AbsTime jan2021 = fnd::absTimeFromUnix(1609455600);
    EXPECT_EQ(WsUtils::boundariesOfYear(2021),
              (KVTimeBoundsRec{jan2021, CalendarScope::local(2022, 1, 1)}));
    // A period's end is the start of the next one, so December 2020 ends exactly where 2021
    // begins.
    EXPECT_EQ(WsUtils::boundariesOfYear(2020, 12).end, jan2021);
    // March holds the spring-forward day: one hour short of 31 days.
    auto march = WsUtils::boundariesOfYear(2021, 3);
    EXPECT_EQ(march.end - march.start, 31 * 86400.0 - 3600);
}

TEST(WsUtilsDates, DaysSinceCountsCalendarDays) {
    CalendarScope scope("en_US", "Europe/Berlin");
    using C = CalendarScope;
    // The count is the number of local midnights between the two dates, negative when the second
    // is earlier. From 28 to 29 March is 23 hours and still 1 day, whereas 00:10 to 23:50 on one
    // date is 0.
    struct Case {
        fnd::AbsTime from, to;
        int days;
    };
    const Case cases[] = {
        {C::local(2021, 5, 3, 0, 10), C::local(2021, 5, 3, 23, 50), 0},
        {C::local(2021, 3, 28), C::local(2021, 3, 29), 1},  // 23-hour day
        {C::local(2021, 3, 29), C::local(2021, 3, 28), -1},
        {C::local(2021, 3, 27, 12), C::local(2021, 3, 28, 23), 1},
        {C::local(2021, 10, 31), C::local(2021, 11, 1), 1},  // 25-hour day
        {C::local(2021, 10, 31, 23, 30), C::local(2021, 10, 31, 0, 30), 0},
        {C::local(2021, 1, 1), C::local(2021, 12, 31, 22), 364},
        {C::local(2021, 12, 31, 22), C::local(2021, 1, 1), -364},
    };
    for (const auto& c : cases) EXPECT_EQ(WsUtils::daysSinceDate(c.from, c.to), c.days) << c.from;
}

TEST(WsUtilsDates, HalfHourZonesSplitDaysAtTheirOwnMidnight) {
    CalendarScope scope("en_IN", "Asia/Kolkata");
    // 2021-05-01 18:29 and 18:31 UTC are 23:59 and 00:01 in India (+05:30).
    const fnd::AbsTime before = fnd::absTimeFromUnix(1619893740), after = before + 120;
    // The two times are just two minutes apart, but local midnight lies between them.
    EXPECT_EQ(WsUtils::daysSinceDate(before, after), 1);
    EXPECT_EQ(WsUtils::dateRemoveTime(after), after - 60);
    // Midnight in India on 1 May falls 5.5 hours before midnight UTC, that is 1619827200 - 19800.
    EXPECT_EQ(WsUtils::boundariesOfYear(2021, 5).start, fnd::absTimeFromUnix(1619807400));
}

TEST(WsUtilsDates, TheDaysStartFollowsTheZoneAsItChanges) {
    // 2021-05-01 18:31 UTC: 00:01 on 2 May in India, 14:31 on 1 May in New York.
    const fnd::AbsTime t = fnd::absTimeFromUnix(1619893860);
    // UTC comes first and again last, so a day start remembered from another zone would show up as
    // a wrong result.
    const std::pair<const char*, fnd::AbsTime> cases[] = {
        {"UTC", fnd::absTimeFromUnix(1619827200)},
        {"Asia/Kolkata", fnd::absTimeFromUnix(1619893800)},
        {"America/New_York", fnd::absTimeFromUnix(1619841600)},
        {"UTC", fnd::absTimeFromUnix(1619827200)},
    };
    for (const auto& [zone, start] : cases) {
        CalendarScope scope("en_US", zone);
        EXPECT_EQ(WsUtils::dateRemoveTime(t), start) << zone;
        // An hour later it is still the same local day in these zones, so the start must not move.
        EXPECT_EQ(WsUtils::dateRemoveTime(t + 3600), start) << zone;
    }
}

TEST(WsUtilsDates, HourCountKeepsItsReferenceForTheRun) {
    fnd::AbsTime ref;
    {
        CalendarScope scope("en_US", "Europe/Berlin");
        // The reference is read from the function, not computed here, because an earlier call in
        // the same process may already have fixed it under another zone.
        ref = WsUtils::getDt2000();
        EXPECT_EQ(WsUtils::hoursSince2000(ref), 0);
        // Hours are rounded down, not towards zero: half an hour before the reference is -1, and
        // 5.5 hours after it is 5.
        EXPECT_EQ(WsUtils::hoursSince2000(ref - 1800), -1);
        EXPECT_EQ(WsUtils::hoursSince2000(ref + 3599), 0);
        EXPECT_EQ(WsUtils::hoursSince2000(ref + 3600 * 5.5), 5);
        EXPECT_EQ(WsUtils::timeIntervalForHoursSince2000(-3), ref - 3 * 3600);
    }
    CalendarScope other("en_US", "America/New_York");
    // A change of zone does not move the reference; otherwise hour counts made earlier in the run
    // would stand for other times.
    EXPECT_EQ(WsUtils::getDt2000(), ref);
}

TEST(WsUtilsDates, WeekdayTodayAndCopiedTimes) {
    CalendarScope scope("en_US", "Europe/Berlin");
    using C = CalendarScope;
    // Weekdays run from 1 for Sunday to 7 for Saturday, whatever day the locale's week starts on.
    EXPECT_EQ(WsUtils::weekDayForDate(C::local(2021, 3, 28, 12)), 1);  // Sunday
    EXPECT_EQ(WsUtils::weekDayForDate(C::local(2021, 3, 27, 23)), 7);
    scope.setNow(C::local(2021, 3, 28, 10));
    EXPECT_TRUE(WsUtils::tmIsToday(C::local(2021, 3, 28, 0, 0, 1)));
    // This is less than 24 hours before now, but on the previous date.
    EXPECT_FALSE(WsUtils::tmIsToday(C::local(2021, 3, 27, 23, 59)));

    const fnd::AbsTime day = C::local(2021, 6, 1, 8), time = C::local(2020, 2, 3, 17, 45, 33);
    // The date comes from the first argument and the time of day from the second, with seconds
    // dropped unless the flag is set. Without a first argument the second keeps its own date.
    EXPECT_EQ(WsUtils::dateCopyTime(day, time, false), C::local(2021, 6, 1, 17, 45));
    EXPECT_EQ(WsUtils::dateCopyTime(day, time, true), C::local(2021, 6, 1, 17, 45, 33));
    EXPECT_EQ(WsUtils::dateCopyTime(std::nullopt, time, false), C::local(2020, 2, 3, 17, 45));
    EXPECT_EQ(WsUtils::dateCopyTime(std::nullopt, std::nullopt, true), std::nullopt);
}

TEST(WsUtilsDates, StandardPeriodsFollowFirstWeekday) {
    using C = CalendarScope;
    // The locale decides the week's start: Sunday 28 March opens the US week but closes the German
    // one, which began on Monday the 22nd.
    struct Case {
        const char* locale;
        int nowDay;
        int weekStartMonth, weekStartDay;
    };
    const Case cases[] = {
        {"en_US", 28, 3, 28},  // Sunday starts the US week: week start is today
        {"de_DE", 28, 3, 22},  // Monday starts the German week
        {"de_DE", 31, 3, 29},
        {"de_DE", 29, 3, 29},
    };
    for (const auto& c : cases) {
        CalendarScope scope(c.locale, "Europe/Berlin");
        scope.setNow(C::local(2021, 3, c.nowDay, 10, 30));
        KVPeriods p = WsUtils::kvStandardPeriods();
        EXPECT_EQ(p.today, C::local(2021, 3, c.nowDay)) << c.locale << c.nowDay;
        EXPECT_EQ(p.weekStart, C::local(2021, c.weekStartMonth, c.weekStartDay))
            << c.locale << c.nowDay;
        EXPECT_EQ(p.monthStart, C::local(2021, 3, 1));
        // Today counts as one of the 7 or 30 days, hence 6 and 29. For 28 March the day number of
        // back30Days becomes -1, which stands for 27 February.
        EXPECT_EQ(p.back7Days, C::local(2021, 3, c.nowDay - 6));
        EXPECT_EQ(p.back30Days, C::local(2021, 3, c.nowDay - 29));
    }
    CalendarScope scope("de_DE", "Europe/Berlin");
    scope.setNow(C::local(2021, 1, 1, 9));  // Friday of the week that began in 2020
    EXPECT_EQ(WsUtils::kvStandardPeriods().weekStart, C::local(2020, 12, 28));
}

TEST(WsUtilsDates, AgesAndBirthdays) {
    CalendarScope scope("en_US", "Europe/Berlin");
    using C = CalendarScope;
    const fnd::AbsTime birthday = C::local(1990, 6, 15, 10);
    // The age goes up on the birthday's date: 30 on the day before, 31 on the day itself.
    EXPECT_EQ(WsUtils::ageFromBirthday(birthday, C::local(2021, 6, 14, 23)), 30);
    EXPECT_EQ(WsUtils::ageFromBirthday(birthday, C::local(2021, 6, 15, 12)), 31);
    // Thirty calendar years are taken off, and month, day and time of day stay as they were.
    EXPECT_EQ(WsUtils::birthdayFromAge(30, C::local(2021, 6, 15, 9, 30)),
              C::local(1991, 6, 15, 9, 30));
    EXPECT_TRUE(WsUtils::dateIsSameYear(C::local(2021, 1, 1), 2021));
    // One second before New Year's midnight already belongs to 2020.
    EXPECT_FALSE(WsUtils::dateIsSameYear(C::local(2021, 1, 1) - 1, 2021));
}

}  // namespace
