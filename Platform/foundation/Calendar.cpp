/*
 * Converts between instants and calendar fields, and does date arithmetic, through one ICU
 * calendar owned by each object. The const methods that convert or calculate load their input into
 * that shared calendar before reading a result, so no call depends on what an earlier one left
 * there. Where fractions of a second matter, ICU gets the whole seconds and the fraction is
 * handled beside it.
 */
#include "Platform/foundation/Calendar.h"

#include <cmath>

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>

#include "Platform/foundation/IcuSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"

namespace fnd {

using namespace icusupport;

namespace {

UCalendarDateFields icuField(Calendar::Unit unit) {
    switch (unit) {
        case Calendar::Unit::Year:
            return UCAL_YEAR;
        case Calendar::Unit::Month:
            return UCAL_MONTH;
        case Calendar::Unit::Day:
            return UCAL_DATE;
        case Calendar::Unit::Hour:
            return UCAL_HOUR_OF_DAY;
        case Calendar::Unit::Minute:
            return UCAL_MINUTE;
        case Calendar::Unit::Second:
            return UCAL_SECOND;
    }
    return UCAL_SECOND;
}

// ICU keeps milliseconds only; the nanoseconds below them travel beside the calendar.
int nanosecondsOf(AbsTime t) {
    // floor keeps the fraction positive before time zero as well: -0.25 gives 0.75, so 750000000.
    // The modulo keeps a fraction that rounds up to a full second within the field's range.
    const double fraction = t - std::floor(t);
    return static_cast<int>(std::lround(fraction * 1e9)) % 1000000000;
}

std::unique_ptr<icu::Calendar> createCalendar(const std::string& localeId, const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone it is given, hence the clone.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        zone.icuZone().clone(), icu::Locale::createCanonical(localeId.c_str()), status));
    if (U_FAILURE(status) || !calendar) {
        logMessage("Calendar: cannot create a calendar for '" + localeId + "'");
        // ICU functions do nothing when handed a failed status, so it is cleared before the retry
        // with the root locale.
        status = U_ZERO_ERROR;
        calendar.reset(
            icu::Calendar::createInstance(zone.icuZone().clone(), icu::Locale::getRoot(), status));
    }
    // A day whose midnight is skipped by a daylight-saving change starts at the first valid
    // time after it.
    if (calendar) calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

}  // namespace

Calendar Calendar::current() {
    return Calendar(Locale::current(), TimeZone::current());
}

Calendar Calendar::currentInGmt() {
    return Calendar(Locale::current(), TimeZone::gmt());
}

Calendar::Calendar(const std::string& localeId, const TimeZone& zone)
    : zone_(zone), calendar_(createCalendar(localeId, zone)) {}

// Methods change the ICU calendar even when const, so each copy needs its own clone. The source
// must not be moved-from, since its calendar_ is then null.
Calendar::Calendar(const Calendar& other)
    : zone_(other.zone_), calendar_(other.calendar_->clone()) {}

Calendar& Calendar::operator=(const Calendar& other) {
    if (this != &other) {
        zone_ = other.zone_;
        calendar_.reset(other.calendar_->clone());
    }
    return *this;
}

Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;
Calendar::~Calendar() = default;

int Calendar::firstWeekday() const {
    return calendar_->getFirstDayOfWeek();
}

DateComponents Calendar::components(AbsTime t) const {
    UErrorCode status = U_ZERO_ERROR;
    const AbsTime whole = std::floor(t);
    calendar_->setTime(toUDate(whole), status);
    DateComponents c;
    c.year = calendar_->get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0, DateComponents from 1; date() takes the 1 off again.
    c.month = calendar_->get(UCAL_MONTH, status) + 1;
    c.day = calendar_->get(UCAL_DATE, status);
    c.hour = calendar_->get(UCAL_HOUR_OF_DAY, status);
    c.minute = calendar_->get(UCAL_MINUTE, status);
    c.second = calendar_->get(UCAL_SECOND, status);
    c.nanosecond = nanosecondsOf(t);
    c.weekday = calendar_->get(UCAL_DAY_OF_WEEK, status);
    c.weekOfYear = calendar_->get(UCAL_WEEK_OF_YEAR, status);
    // The week's year can differ from c.year: 31 December 2024 lies in week 1 of 2025 in a US or
    // German calendar.
    c.yearForWeekOfYear = calendar_->get(UCAL_YEAR_WOY, status);
    return c;
}

AbsTime Calendar::date(const DateComponents& c) const {
    UErrorCode status = U_ZERO_ERROR;
    // Removes the fields and milliseconds of the previous call, which would otherwise mix with the
    // new ones. The week fields and weekday of `c` are not used.
    calendar_->clear();
    calendar_->set(UCAL_EXTENDED_YEAR, c.year);
    calendar_->set(UCAL_MONTH, c.month - 1);
    calendar_->set(UCAL_DATE, c.day);
    calendar_->set(UCAL_HOUR_OF_DAY, c.hour);
    calendar_->set(UCAL_MINUTE, c.minute);
    calendar_->set(UCAL_SECOND, c.second);
    const UDate d = calendar_->getTime(status);
    return fromUDate(d) + c.nanosecond / 1e9;
}

AbsTime Calendar::dateFromWeek(int yearForWeekOfYear, int weekOfYear, int weekday) const {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->clear();
    calendar_->set(UCAL_YEAR_WOY, yearForWeekOfYear);
    calendar_->set(UCAL_WEEK_OF_YEAR, weekOfYear);
    // Week 1 of 2025 with weekday 2 (Monday) is 30 December 2024 in a US or German calendar.
    calendar_->set(UCAL_DAY_OF_WEEK, weekday);
    calendar_->set(UCAL_HOUR_OF_DAY, 0);
    return fromUDate(calendar_->getTime(status));
}

AbsTime Calendar::adding(AbsTime t, Unit unit, int amount) const {
    UErrorCode status = U_ZERO_ERROR;
    const AbsTime whole = std::floor(t);
    calendar_->setTime(toUDate(whole), status);
    calendar_->add(icuField(unit), amount, status);
    // Puts back the fraction that floor took off: 10.5 plus one minute is 10 + 60 + 0.5 = 70.5.
    return fromUDate(calendar_->getTime(status)) + (t - whole);
}

int Calendar::difference(AbsTime from, AbsTime to, Unit unit) const {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(toUDate(from), status);
    // Counts completed units: 36 hours without a clock change are 1 day. The call also moves the
    // calendar's own time forward. A failure gives 0, the same as no full unit.
    const int32_t n = calendar_->fieldDifference(toUDate(to), icuField(unit), status);
    return U_SUCCESS(status) ? n : 0;
}

AbsTime Calendar::startOfDay(AbsTime t) const {
    DateComponents c = components(t);
    c.hour = c.minute = c.second = c.nanosecond = 0;
    return date(c);
}

AbsTime Calendar::startOfNextDay(AbsTime t) const {
    DateComponents c = components(t);
    // Day 32 of January rolls over to 1 February in date(). Adding 24 hours instead would miss
    // midnight on days that a clock change makes shorter or longer.
    c.day += 1;
    c.hour = c.minute = c.second = c.nanosecond = 0;
    return date(c);
}

}  // namespace fnd
