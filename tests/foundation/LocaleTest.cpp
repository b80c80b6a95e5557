/*
 * Checks local-day arithmetic, number and date formats, and the current locale and zone against
 * values worked out beforehand. Expected instants are mostly built from GMT fields with utc(),
 * then compared with what TimeZone, Calendar and DateFormatter compute for local time. Calendars
 * and formatters constructed here are given their locale and zone outright. Tests that install a
 * current locale or zone go through CurrentLocale, which puts the old values back at the end of
 * its scope, so one test's choice does not carry over to the next.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/NumberFormatter.h"
#include "Platform/foundation/TimeZone.h"

namespace {

using fnd::AbsTime;
using fnd::Calendar;
using fnd::DateFormatter;
using fnd::NumberFormatter;
using fnd::TimeZone;

// Reads the fields as GMT whatever zone the machine is in, because timegm, unlike mktime, ignores
// the local zone. std::tm counts years from 1900 and months from 0, so 2024 and 3 are stored as
// 124 and 2.
AbsTime utc(int y, int mo, int d, int h = 0, int mi = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    return fnd::absTimeFromUnix(static_cast<double>(timegm(&tm)));
}

// One local day in one zone with the values expected for it. Offsets include daylight saving, so
// Berlin has 3600 in winter and 7200 in summer.
struct ZoneDay {
    const char* zone;
    int year, month, day;  // a local day, usually one with a daylight-saving change
    int offsetAtMidnight;  // seconds east of GMT
    int offsetAtNoon;
    int daylightAtNoon;
    double hoursInDay;
    AbsTime nextTransition;  // first change after the day's midnight; 0: none
};

void PrintTo(const ZoneDay& c, std::ostream* os) {
    *os << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
}

class ZoneDays : public testing::TestWithParam<ZoneDay> {};

// Derives the day's midnight and noon from the offsets in the row, then asks zone and calendar for
// the same instants. The comparisons are exact because the values are whole seconds.
TEST_P(ZoneDays, OffsetsAndLocalMidnightFollowDaylightSaving) {
    const ZoneDay& c = GetParam();
    const auto zone = TimeZone::named(c.zone);
    ASSERT_TRUE(zone);
    const Calendar calendar("en_US", *zone);
    // Local time is GMT plus the offset, so the offset is subtracted: midnight of 31 March in
    // Berlin is 23:00 GMT on 30 March.
    const AbsTime midnight = utc(c.year, c.month, c.day) - c.offsetAtMidnight;
    // Noon is not 12 hours after midnight when the clock changes in between. In Berlin on 31 March
    // the correction is 3600 - 7200, which leaves 11 hours; in New York on 3 November it is -14400
    // + 18000, which gives 13.
    const AbsTime noon = midnight + 12 * 3600.0 + (c.offsetAtMidnight - c.offsetAtNoon);

    EXPECT_EQ(zone->offsetAt(midnight), c.offsetAtMidnight);
    EXPECT_EQ(zone->offsetAt(noon), c.offsetAtNoon);
    EXPECT_EQ(zone->daylightOffsetAt(noon), c.daylightAtNoon);
    EXPECT_EQ(calendar.startOfDay(noon), midnight);
    EXPECT_EQ(calendar.startOfDay(midnight), midnight);
    EXPECT_EQ(calendar.startOfNextDay(noon) - midnight, c.hoursInDay * 3600);
    EXPECT_EQ(calendar.date({c.year, c.month, c.day, 12}), noon);
    EXPECT_EQ(calendar.components(noon).hour, 12);
    const auto next = zone->nextTransition(midnight);
    // A zone without a further change returns no value, which value_or turns into the 0 that the
    // Kolkata row expects.
    EXPECT_EQ(next.value_or(0), c.nextTransition);
}

// The rows cover a 23-hour and a 25-hour day on both sides of Greenwich, a summer day whose next
// change is months away, and a zone with a half-hour offset and no change.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneDays,
    testing::Values(
        ZoneDay{"Europe/Berlin", 2024, 3, 31, 3600, 7200, 3600, 23, utc(2024, 3, 31, 1)},
        ZoneDay{"Europe/Berlin", 2024, 10, 27, 7200, 3600, 0, 25, utc(2024, 10, 27, 1)},
        ZoneDay{"Europe/Berlin", 2024, 7, 1, 7200, 7200, 3600, 24, utc(2024, 10, 27, 1)},
        ZoneDay{"America/New_York", 2024, 3, 10, -18000, -14400, 3600, 23, utc(2024, 3, 10, 7)},
        ZoneDay{"America/New_York", 2024, 11, 3, -14400, -18000, 0, 25, utc(2024, 11, 3, 6)},
        ZoneDay{"Asia/Kolkata", 2024, 3, 31, 19800, 19800, 0, 24, 0}));

TEST(TimeZone, UnknownZoneIsRefused) {
    EXPECT_FALSE(TimeZone::named("Mars/Olympus"));
    const std::string before = TimeZone::current().id();
    // A refused name has to leave the current zone as it was, hence the id saved beforehand.
    EXPECT_FALSE(TimeZone::setCurrent("Mars/Olympus"));
    EXPECT_EQ(TimeZone::current().id(), before);
}

// Installs a locale and zone for one test and restores the previous ones.
class CurrentLocale {
  public:
    // The previous ids are read in the initializer list, before the body replaces them; the
    // destructor could not restore them otherwise.
    CurrentLocale(const std::string& locale, const std::string& zone)
        : locale_(fnd::Locale::current()), zone_(TimeZone::current().id()) {
        fnd::Locale::setCurrent(locale);
        TimeZone::setCurrent(zone);
    }
    ~CurrentLocale() {
        fnd::Locale::setCurrent(locale_);
        TimeZone::setCurrent(zone_);
    }

  private:
    std::string locale_, zone_;
};

TEST(Calendar, CurrentFollowsTheInstalledLocaleAndZone) {
    {
        // The inner block ends this scope before the next one starts, so the German locale is
        // installed over the restored state and not over New York.
        CurrentLocale scope("en_US", "America/New_York");
        EXPECT_EQ(Calendar::current().firstWeekday(), 1);
        EXPECT_EQ(Calendar::current().timeZone().id(), "America/New_York");
    }
    CurrentLocale scope("de_DE", "Europe/Berlin");
    EXPECT_EQ(Calendar::current().firstWeekday(), 2);
    EXPECT_EQ(fnd::Locale::current(), "de_DE");
}

// The scope installs en_US before the observer is added, so that change is not counted. Setting
// en_US again posts nothing and fr_FR posts once.
TEST(Locale, ChangePostsANotificationOnlyWhenTheIdChanges) {
    CurrentLocale scope("en_US", "GMT");
    int posts = 0;
    auto& center = fnd::NotificationCenter::defaultCenter();
    const auto token = center.observe(fnd::Locale::kCurrentLocaleDidChange, nullptr, nullptr,
                                      [&](const auto&) { ++posts; });
    fnd::Locale::setCurrent("en_US");
    fnd::Locale::setCurrent("fr_FR");
    // The observer has to go before the test ends: scope restores the old locale in its
    // destructor, when posts, declared later, is already destroyed.
    center.remove(token);
    EXPECT_EQ(posts, 1);
    fnd::LogCapture log;
    EXPECT_FALSE(fnd::Locale::setCurrent(""));
}

TEST(Calendar, ArithmeticKeepsWallTimeAndClampsMonthEnds) {
    const Calendar berlin("de_DE", *TimeZone::named("Europe/Berlin"));
    const AbsTime saturdayNoon = berlin.date({2024, 3, 30, 12});
    const AbsTime sundayNoon = berlin.adding(saturdayNoon, Calendar::Unit::Day, 1);
    // Adding a day keeps the wall time at 12:00, and the night to 31 March loses an hour in
    // Berlin, so 23 hours pass instead of 24.
    EXPECT_EQ(sundayNoon - saturdayNoon, 23 * 3600);
    EXPECT_EQ(berlin.components(sundayNoon).weekday, 1);

    const AbsTime jan31 = berlin.date({2024, 1, 31});
    // February has no 31st, so the day is clamped to the last one, the 29th in the leap year 2024.
    const auto feb = berlin.components(berlin.adding(jan31, Calendar::Unit::Month, 1));
    EXPECT_EQ(feb.month, 2);
    EXPECT_EQ(feb.day, 29);
    // A month past December rolls into the next year, so month 13 of 2024 is January 2025.
    EXPECT_EQ(berlin.date({2024, 13, 1}), berlin.date({2025, 1, 1}));

    const AbsTime birthday = berlin.date({1990, 6, 15});
    // The difference counts completed years: 33 on the day before the birthday, 34 on the day
    // itself.
    EXPECT_EQ(berlin.difference(birthday, berlin.date({2024, 6, 14}), Calendar::Unit::Year), 33);
    EXPECT_EQ(berlin.difference(birthday, berlin.date({2024, 6, 15}), Calendar::Unit::Year), 34);
    EXPECT_EQ(berlin.components(berlin.date({2024, 6, 15, 8, 0, 0, 250000000})).nanosecond,
              250000000);
}

// Takes a Wednesday apart into week fields and builds the first day of that week from them.
// Weekday 1 is Sunday, so the week of 10 July 2024 starts on Sunday the 7th in en_US and on Monday
// the 8th in de_DE.
TEST(Calendar, WeekStartUsesTheLocalesFirstWeekday) {
    const auto zone = *TimeZone::named("Europe/Berlin");
    for (const auto& [locale, expectedDay] : {std::pair{"en_US", 7}, std::pair{"de_DE", 8}}) {
        const Calendar calendar(locale, zone);
        const auto c = calendar.components(calendar.date({2024, 7, 10, 15}));  // a Wednesday
        const AbsTime start =
            calendar.dateFromWeek(c.yearForWeekOfYear, c.weekOfYear, calendar.firstWeekday());
        EXPECT_EQ(start, calendar.date({2024, 7, expectedDay})) << locale;
    }
}

struct FormatCase {
    const char* locale;
    const char* decimal;
    const char* grouping;
    const char* twoDecimals;      // 1234.5 with two fraction digits, grouped
    const char* ungrouped;        // the same without grouping
    const char* shortPattern;     // short date style
    const char* templatePattern;  // best pattern for "yMMMd"
};

TEST(Formatters, SeparatorsAndPatternsFollowTheLocale) {
    const FormatCase cases[] = {
        {"en_US", ".", ",", "1,234.50", "1234.50", "M/d/yy", "MMM d, y"},
        {"de_DE", ",", ".", "1.234,50", "1234,50", "dd.MM.yy", "d. MMM y"},
    };
    const auto gmt = TimeZone::gmt();
    for (const auto& c : cases) {
        NumberFormatter number(c.locale);
        EXPECT_EQ(number.decimalSeparator(), c.decimal);
        EXPECT_EQ(number.groupingSeparator(), c.grouping);
        // Equal minimum and maximum fix the number of fraction digits, so 1234.5 is padded to end
        // in 50.
        number.setMinimumFractionDigits(2);
        number.setMaximumFractionDigits(2);
        EXPECT_EQ(number.format(1234.5), c.twoDecimals);
        number.setUsesGrouping(false);
        EXPECT_EQ(number.format(1234.5), c.ungrouped);

        using Style = DateFormatter::Style;
        EXPECT_EQ(DateFormatter::withStyles(Style::Short, Style::None, c.locale, gmt).pattern(),
                  c.shortPattern);
        EXPECT_EQ(DateFormatter::withTemplate("yMMMd", c.locale, gmt).pattern(), c.templatePattern);
    }
}

TEST(DateFormatter, FormatsAndParsesInItsZone) {
    const auto berlin = *TimeZone::named("Europe/Berlin");
    const auto f = DateFormatter::withPattern("dd.MM.yyyy HH:mm", "de_DE", berlin);
    // 23:30 GMT is 00:30 of the next day in Berlin, so a formatter that ignored its zone would get
    // the date wrong as well as the hour.
    const AbsTime t = utc(2024, 3, 5, 23, 30);
    EXPECT_EQ(f.format(t), "06.03.2024 00:30");
    EXPECT_EQ(f.parse("06.03.2024 00:30"), t);
    // Parsing has to use up the whole text; a valid date followed by something else is refused.
    EXPECT_FALSE(f.parse("06.03.2024 00:30 trailing"));
    EXPECT_FALSE(f.parse("yesterday"));
    EXPECT_EQ(DateFormatter::withPattern("EEE", "en_US", berlin).shortWeekdaySymbols(),
              (std::vector<std::string>{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
}

}  // namespace
