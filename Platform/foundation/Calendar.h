#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/DateComponents.h"
#include "Platform/foundation/Time.h"
#include "Platform/foundation/TimeZone.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace fnd {

// Calendar arithmetic in one locale's calendar and one time zone. Not thread-safe: use one
// object per thread, or make a fresh current() where needed.
class Calendar {
  public:
    enum class Unit { Year, Month, Day, Hour, Minute, Second };

    // The calendar of the current locale in the current time zone, as they are at this call.
    static Calendar current();
    // The current locale's calendar in GMT: reads and writes wall-clock fields as stored.
    static Calendar currentInGmt();
    Calendar(const std::string& localeId, const TimeZone& zone);

    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    Calendar(Calendar&&) noexcept;
    Calendar& operator=(Calendar&&) noexcept;
    ~Calendar();

    const TimeZone& timeZone() const { return zone_; }
    // Weekday that starts a week in this locale (1 Sunday .. 7 Saturday).
    int firstWeekday() const;

    DateComponents components(AbsTime t) const;
    // The instant of the given fields; out-of-range fields roll over (month 13 is January of
    // the next year). A wall time skipped or repeated by a daylight-saving change resolves the
    // same way every time.
    AbsTime date(const DateComponents& c) const;
    // The first instant of the given week (hour 0 of `weekday`).
    AbsTime dateFromWeek(int yearForWeekOfYear, int weekOfYear, int weekday) const;
    // `t` moved by `amount` units with calendar arithmetic (a day keeps the wall time across
    // daylight-saving changes; Jan 31 plus a month is the last day of February).
    AbsTime adding(AbsTime t, Unit unit, int amount) const;
    // Whole units from `from` to `to` (negative when `to` is earlier).
    int difference(AbsTime from, AbsTime to, Unit unit) const;
    // Local midnight of t's day, and of the following day.
    AbsTime startOfDay(AbsTime t) const;
    AbsTime startOfNextDay(AbsTime t) const;

  private:
    TimeZone zone_;
    std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace fnd
