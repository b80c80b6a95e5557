/*
 * Answers calendar questions in the user's current locale and time zone: bounds of years and
 * months, day starts, day and year differences, hour numbers since 2000 and the standard periods
 * of the statistics. Each function takes the thread's cached calendar anew, so a change of locale
 * or zone shows at the next call. Days are compared and counted by their local midnights and not
 * in blocks of 86400 seconds, because a day with a clock change is shorter or longer.
 */
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"

using fnd::AbsTime;
using fnd::Calendar;

namespace {

// Making a calendar makes its zone anew, which costs far more than the day's start asked of it,
// and a page of a year's sessions asks for a thousand: each thread keeps a calendar of the
// current locale and zone until either changes.
const Calendar& currentCalendar() {
    // The returned reference holds until a later call on the same thread rebuilds the calendar, so
    // callers use it only within one function.
    thread_local std::optional<Calendar> calendar;
    thread_local std::uint64_t revision = 0;
    thread_local std::string localeId;
    // Read before the zone itself: if the zone changes in between, the older revision is stored
    // and the next call rebuilds.
    const std::uint64_t now = fnd::TimeZone::currentRevision();
    std::string id = fnd::Locale::current();
    if (!calendar || revision != now || id != localeId) {
        calendar.emplace(id, fnd::TimeZone::current());
        revision = now;
        localeId = std::move(id);
    }
    return *calendar;
}

AbsTime localMidnight(const Calendar& cal, std::int64_t year, std::int64_t month,
                      std::int64_t day) {
    fnd::DateComponents c;
    c.year = static_cast<int>(year);
    c.month = static_cast<int>(month);
    c.day = static_cast<int>(day);
    return cal.date(c);
}

}  // namespace

// The end is the first midnight of the next year, not the last moment of this one.
KVTimeBoundsRec WsUtils::boundariesOfYear(std::int64_t year) {
    const Calendar& cal = currentCalendar();
    return {localMidnight(cal, year, 1, 1), localMidnight(cal, year + 1, 1, 1)};
}

KVTimeBoundsRec WsUtils::boundariesOfYear(std::int64_t year, std::int64_t month) {
    const Calendar& cal = currentCalendar();
    // For December this asks for month 13 and relies on the calendar to roll it over to January of
    // the next year.
    return {localMidnight(cal, year, month, 1), localMidnight(cal, year, month + 1, 1)};
}

AbsTime WsUtils::dateRemoveTime(AbsTime date) {
    return currentCalendar().startOfDay(date);
}

bool WsUtils::tmIsToday(AbsTime time) {
    const Calendar& cal = currentCalendar();
    return cal.startOfDay(time) == cal.startOfDay(fnd::clock().now());
}

int WsUtils::weekDayForDate(AbsTime date) {
    return currentCalendar().components(date).weekday;
}

// Joins the date of one moment with the clock time of another: 3 May and 8 June 14:25:40 give 3
// May 14:25:00 without seconds. With no time the result is midnight; with no day the time keeps
// its own date.
std::optional<AbsTime> WsUtils::dateCopyTime(std::optional<AbsTime> day,
                                             std::optional<AbsTime> time, bool withSeconds) {
    if (!day && !time) return std::nullopt;
    const Calendar& cal = currentCalendar();
    fnd::DateComponents c = cal.components(day ? *day : *time);
    if (time) {
        const fnd::DateComponents t = cal.components(*time);
        c.hour = t.hour;
        c.minute = t.minute;
        c.second = withSeconds ? t.second : 0;
    } else {
        c.hour = c.minute = c.second = 0;
    }
    // The components come from a full moment, whose fraction of a second would otherwise stay in
    // the result.
    c.nanosecond = 0;
    return cal.date(c);
}

// Counts midnights passed, not full days: from 23:00 to 01:00 of the next day is 1.
std::int32_t WsUtils::daysSinceDate(AbsTime from, AbsTime to) {
    const Calendar& cal = currentCalendar();
    return cal.difference(cal.startOfDay(from), cal.startOfDay(to), Calendar::Unit::Day);
}

AbsTime WsUtils::getDt2000() {
    // Made once, in the zone of the first call, and kept while the process runs, so the two hour
    // functions below stay inverse to each other after a zone change.
    static const AbsTime reference = localMidnight(currentCalendar(), 2000, 1, 1);
    return reference;
}

std::int32_t WsUtils::hoursSince2000(AbsTime time) {
    // Rounds down also before 2000: half an hour before the reference is hour -1, not 0.
    return static_cast<std::int32_t>(std::floor((time - getDt2000()) / 3600.0));
}

AbsTime WsUtils::timeIntervalForHoursSince2000(std::int32_t hours) {
    return getDt2000() + hours * 3600.0;
}

KVPeriods WsUtils::kvStandardPeriods() {
    const Calendar& cal = currentCalendar();
    const AbsTime now = fnd::clock().now();
    const fnd::DateComponents c = cal.components(now);
    KVPeriods p;
    // The week's own year is needed here, as days around New Year can belong to a week of the
    // neighbouring year.
    p.weekStart = cal.dateFromWeek(c.yearForWeekOfYear, c.weekOfYear, cal.firstWeekday());
    if (p.weekStart > now) p.weekStart -= 604800;
    p.today = localMidnight(cal, c.year, c.month, c.day);
    p.monthStart = localMidnight(cal, c.year, c.month, 1);
    // Today counts as one of the days: on the 10th, seven days back start on the 4th.
    p.back7Days = cal.adding(p.today, Calendar::Unit::Day, -6);
    p.back30Days = cal.adding(p.today, Calendar::Unit::Day, -29);
    return p;
}

std::optional<std::string> WsUtils::periodsNameForTmFrom(const KVPeriods& periods, AbsTime from,
                                                         AbsTime to, bool shortForm) {
    if (to != periods.today) return std::nullopt;
    std::string key;
    // Starts can coincide, and the first match names the period: on the 7th of a month the last
    // seven days and the month both start on the 1st, and the seven days win unless the week
    // starts there too.
    if (from == periods.weekStart)
        key = "msrSwDatesWeek";
    else if (from == periods.back7Days)
        key = "msrSwDates7Days";
    else if (from == periods.monthStart)
        key = "msrSwDatesMonth";
    else if (from == periods.back30Days)
        key = "msrSwDates30Days";
    else
        return std::nullopt;
    if (shortForm) key += "S";
    return fnd::Bundle::main().localizedString(key);
}

std::int64_t WsUtils::ageFromBirthday(AbsTime birthday, AbsTime time) {
    return currentCalendar().difference(birthday, time, Calendar::Unit::Year);
}

// The birthday falls on the calendar day of the given time: age 30 on 10 March 2020 gives 10 March
// 1990.
AbsTime WsUtils::birthdayFromAge(std::int64_t age, AbsTime time) {
    return currentCalendar().adding(time, Calendar::Unit::Year, static_cast<int>(-age));
}

bool WsUtils::dateIsSameYear(AbsTime date, std::int64_t year) {
    return currentCalendar().components(date).year == year;
}
