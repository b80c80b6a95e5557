/*
 * Builds the columns of a date picker for one mode, locale and time zone, and works out what
 * turning a column does to a value. The constructor reads the field order and the clock from the
 * locale's patterns and sorts the columns by where their field stands; date columns get a
 * formatter, count-down columns get tables of ready texts. After that the object does not change:
 * step passes a value to stepDuration or stepDate by the kind of column, and text formats it or
 * looks it up. When fits returns false, the owner has to build a new object.
 */
#include "Platform/ui/DateWheels.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include "Platform/foundation/IcuSupport.h"
#include "Platform/foundation/TimeZone.h"

namespace ui {
namespace {

// ICU patterns have several letters for one field, such as h, H, k and K for the hour, so each
// search takes a whole set.
constexpr std::string_view kYearLetters = "yYu";
constexpr std::string_view kMonthLetters = "ML";
constexpr std::string_view kDayLetters = "d";
constexpr std::string_view kHourLetters = "hHkK";
constexpr std::string_view kMinuteLetters = "m";
constexpr std::string_view kHalfDayLetters = "abB";

// Where a field first stands in an ICU date pattern, outside quoted text; npos if nowhere.
size_t fieldPosition(const std::string& pattern, std::string_view letters) {
    // Quoted text can hold letters that look like fields: in 'kl'. HH:mm the k is skipped and the
    // hour is found at index 6. A doubled quote flips the flag twice and so leaves it as it was.
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\'') {
            quoted = !quoted;
        } else if (!quoted && letters.find(pattern[i]) != std::string_view::npos) {
            return i;
        }
    }
    return std::string::npos;
}

// "1 hr", "30 min" in the locale's short words, for counts 0 to last.
std::vector<std::string> durationTexts(const std::string& localeId, bool hours, int last) {
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureFormat format(icu::Locale::createCanonical(localeId.c_str()), UMEASFMT_WIDTH_SHORT,
                              status);
    std::vector<std::string> texts;
    for (int n = 0; n <= last; ++n) {
        icu::UnicodeString out;
        // If the format could not be made, out stays empty and the plain number is used, so the
        // table has an entry for each count from 0 to last and can be indexed directly.
        if (U_SUCCESS(status)) {
            UErrorCode unitStatus = U_ZERO_ERROR;
            icu::MeasureUnit* unit = hours ? icu::MeasureUnit::createHour(unitStatus)
                                           : icu::MeasureUnit::createMinute(unitStatus);
            // The Measure takes ownership of the unit, which is why each pass creates a new one.
            const icu::Measure measure(icu::Formattable(static_cast<int32_t>(n)), unit, unitStatus);
            icu::FieldPosition position;
            format.formatMeasures(&measure, 1, out, position, unitStatus);
        }
        texts.push_back(out.isEmpty() ? std::to_string(n) : fnd::icusupport::toUtf8(out));
    }
    return texts;
}

}  // namespace

DateWheels::DateWheels(DatePicker::Mode mode, const std::string& localeId, int minuteInterval)
    : mode_(mode),
      localeId_(localeId),
      minuteInterval_(minuteInterval),
      zoneRevision_(fnd::TimeZone::currentRevision()),
      calendar_(localeId, fnd::TimeZone::current()) {
    const fnd::TimeZone& zone = calendar_.timeZone();
    switch (mode) {
        case DatePicker::Mode::Time:
            addTimeColumns(localeId, zone);
            break;
        case DatePicker::Mode::Date:
            addDateColumns(localeId, zone);
            break;
        case DatePicker::Mode::DateAndTime:
            columns_.push_back(
                {Column::WeekdayDay, fnd::DateFormatter::withTemplate("MMMEd", localeId, zone)});
            addTimeColumns(localeId, zone);
            break;
        case DatePicker::Mode::CountDownTimer:
            columns_.push_back({Column::Hours, std::nullopt});
            columns_.push_back({Column::Minutes, std::nullopt});
            // The tables cover all 24 hours and 60 minutes whatever the interval, because text
            // indexes them by the hour or minute itself, not by the row.
            hourTexts_ = durationTexts(localeId, true, 23);
            minuteTexts_ = durationTexts(localeId, false, 59);
            break;
    }
}

void DateWheels::addDateColumns(const std::string& localeId, const fnd::TimeZone& zone) {
    // Only the order of the fields is taken from this pattern. MMMM d, y puts the month at 0, the
    // day at 5 and the year at 8, so the columns become month, day, year.
    const std::string order = fnd::DateFormatter::withTemplate("yMMMMd", localeId, zone).pattern();
    std::vector<std::pair<size_t, Wheel>> placed = {
        {fieldPosition(order, kDayLetters),
         {Column::Day, fnd::DateFormatter::withTemplate("d", localeId, zone)}},
        {fieldPosition(order, kMonthLetters),
         {Column::Month, fnd::DateFormatter::withTemplate("LLLL", localeId, zone)}},
        {fieldPosition(order, kYearLetters),
         {Column::Year, fnd::DateFormatter::withTemplate("y", localeId, zone)}},
    };
    // A field that was not found has position npos and goes last; the stable sort keeps such
    // fields in the order listed above.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [position, wheel] : placed) columns_.push_back(std::move(wheel));
}

void DateWheels::addTimeColumns(const std::string& localeId, const fnd::TimeZone& zone) {
    // The locale's hour and minute pattern tells its clock and the order of the columns.
    const std::string pattern = fnd::DateFormatter::withTemplate("jm", localeId, zone).pattern();
    size_t hourAt = fieldPosition(pattern, kHourLetters);
    std::string hourLetters = "H";
    if (hourAt != std::string::npos) {
        // Takes the whole run of the hour letter, so that the column pads as the locale does: h:mm
        // a gives h, HH:mm gives HH. If the run reaches the end of the pattern, end is npos and
        // substr stops at the end by itself.
        const size_t end = pattern.find_first_not_of(pattern[hourAt], hourAt);
        hourLetters = pattern.substr(hourAt, end - hourAt);
    }
    // The letters h and K count twelve hours, H and k twenty-four. Only a twelve-hour clock gets
    // the half-day column, and a h:mm puts that column before the hour.
    const bool twelveHours = hourLetters[0] == 'h' || hourLetters[0] == 'K';
    std::vector<std::pair<size_t, Wheel>> placed = {
        {hourAt, {Column::Hour, fnd::DateFormatter::withPattern(hourLetters, localeId, zone)}},
        {fieldPosition(pattern, kMinuteLetters),
         {Column::Minute, fnd::DateFormatter::withPattern("mm", localeId, zone)}},
    };
    if (twelveHours) {
        placed.push_back({fieldPosition(pattern, kHalfDayLetters),
                          {Column::HalfDay, fnd::DateFormatter::withPattern("a", localeId, zone)}});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [position, wheel] : placed) columns_.push_back(std::move(wheel));
}

// The calendar and the formatters are built for one time zone, so a new zone revision makes the
// wheels stale even when the other settings are equal.
bool DateWheels::fits(DatePicker::Mode mode, const std::string& localeId,
                      int minuteInterval) const {
    return mode == mode_ && localeId == localeId_ && minuteInterval == minuteInterval_ &&
           zoneRevision_ == fnd::TimeZone::currentRevision();
}

// One weight per column, in column order. In date mode they are 1 for the day, 2 for the month and
// 1.4 for the year, so the month name gets 2 parts of 4.4.
std::vector<double> DateWheels::weights() const {
    std::vector<double> weights;
    for (const Wheel& wheel : columns_) {
        switch (wheel.column) {
            case Column::Month:
                weights.push_back(2);
                break;
            case Column::Year:
                weights.push_back(1.4);
                break;
            case Column::WeekdayDay:
                weights.push_back(3);
                break;
            default:
                weights.push_back(1);
                break;
        }
    }
    return weights;
}

bool DateWheels::hasHalfDay() const {
    return std::any_of(columns_.begin(), columns_.end(),
                       [](const Wheel& w) { return w.column == Column::HalfDay; });
}

double DateWheels::step(double value, int c, int rows) const {
    // An unknown column leaves the value unchanged, which userStep takes as no turn.
    if (c < 0 || c >= count()) return value;
    const Column column = columns_[c].column;
    if (column == Column::Hours || column == Column::Minutes)
        return stepDuration(value, column, rows);
    return stepDate(value, column, rows);
}

double DateWheels::stepDuration(double seconds, Column column, int rows) const {
    const int minutes = static_cast<int>(seconds / 60);
    int h = minutes / 60;
    // Evaluated from left to right, this rounds the minutes down to the interval: 50 at interval
    // 15 gives 45. It happens when the hours are turned as well.
    int m = minutes % 60 / minuteInterval_ * minuteInterval_;
    if (column == Column::Hours) {
        h = std::clamp(h + rows, 0, 23);
    } else {
        // Minutes stop at the last row and don't carry into the hour: 1:30 at interval 15 turned
        // by 3 gives 75, clamped to 45, so the result is 6300 seconds. The top row is a multiple
        // of the interval because the interval divides 60.
        m = std::clamp(m + rows * minuteInterval_, 0, 60 - minuteInterval_);
    }
    return (h * 60 + m) * 60.0;
}

double DateWheels::stepDate(double date, Column column, int rows) const {
    // This column runs on past the end of a month or year, so it adds days through the calendar
    // instead of clamping one field.
    if (column == Column::WeekdayDay) return calendar_.adding(date, fnd::Calendar::Unit::Day, rows);
    fnd::DateComponents d = calendar_.components(date);
    switch (column) {
        case Column::Day:
            d.day = std::clamp(d.day + rows, 1, daysInMonth(d.year, d.month));
            break;
        case Column::Month:
            d.month = std::clamp(d.month + rows, 1, 12);
            // Must follow the change of month, since the limit is the new month's length: 31
            // January turned by one becomes 28 or 29 February.
            d.day = std::min(d.day, daysInMonth(d.year, d.month));
            break;
        case Column::Year:
            d.year = std::clamp(d.year + rows, 1, 9999);
            // Brings 29 February to the 28th when the new year is not a leap year.
            d.day = std::min(d.day, daysInMonth(d.year, d.month));
            break;
        case Column::Hour:
            if (hasHalfDay()) {
                // The hour stays in its half of the day: 14 turned by 3 is 12 + 5 = 17, and 23
                // turned by 1 stays 23. Changing the half is left to the half-day column.
                d.hour = d.hour / 12 * 12 + std::clamp(d.hour % 12 + rows, 0, 11);
            } else {
                d.hour = std::clamp(d.hour + rows, 0, 23);
            }
            break;
        case Column::HalfDay:
            // Keeps the hour within its half and swaps the half: 14 turned by -1 becomes 2, and
            // turned by 1 it stays 14.
            d.hour = d.hour % 12 + 12 * std::clamp(d.hour / 12 + rows, 0, 1);
            break;
        case Column::Minute:
            d.minute =
                std::clamp(d.minute / minuteInterval_ * minuteInterval_ + rows * minuteInterval_, 0,
                           60 - minuteInterval_);
            break;
        default:
            break;
    }
    return calendar_.date(d);
}

// Relies on the calendar to carry fields that are out of range: December asks for day 0 of month
// 13, and February 2024 for day 0 of March, which is the 29th.
int DateWheels::daysInMonth(int year, int month) const {
    // Day 0 of the next month is the last of this one.
    return calendar_.components(calendar_.date({year, month + 1, 0})).day;
}

std::string DateWheels::text(double value, int c) const {
    if (c < 0 || c >= count()) return {};
    const Wheel& wheel = columns_[c];
    if (wheel.format) return wheel.format->format(value);
    // For 5400 seconds this is 90 minutes, so the hour column shows entry 1 and the minute column
    // entry 30. The remainders keep the index inside the tables for values from 0 up.
    const int minutes = static_cast<int>(value / 60);
    return wheel.column == Column::Hours ? hourTexts_[minutes / 60 % 24]
                                         : minuteTexts_[minutes % 60];
}

}  // namespace ui
