#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/DatePicker.h"

namespace ui {

// The wheels of a date picker in one mode, locale and time zone: which columns it has, in the
// locale's order (month, day, year in American English; day, month, year in German) and with
// the locale's clock (an AM/PM column where it counts twelve hours), what turning a column does
// to a value, and the text a column shows for a value. Values are dates, or the count-down's
// seconds.
class DateWheels {
  public:
    DateWheels(DatePicker::Mode mode, const std::string& localeId, int minuteInterval);

    // Whether these wheels still stand for the picker's mode, locale, interval and the current
    // time zone.
    bool fits(DatePicker::Mode mode, const std::string& localeId, int minuteInterval) const;

    int count() const { return static_cast<int>(columns_.size()); }
    // The columns' shares of the picker's width.
    std::vector<double> weights() const;
    // The value with column c turned by `rows` (negative: back), stopping at the column's ends
    // (a day stays in its month, an hour in its day); not rounded nor kept in limits.
    double step(double value, int c, int rows) const;
    std::string text(double value, int c) const;

  private:
    enum class Column { Day, Month, Year, WeekdayDay, Hour, Minute, HalfDay, Hours, Minutes };
    struct Wheel {
        Column column;
        // What formats a date for this column; none for the count-down's columns.
        std::optional<fnd::DateFormatter> format;
    };

    void addDateColumns(const std::string& localeId, const fnd::TimeZone& zone);
    void addTimeColumns(const std::string& localeId, const fnd::TimeZone& zone);
    double stepDuration(double seconds, Column column, int rows) const;
    double stepDate(double date, Column column, int rows) const;
    int daysInMonth(int year, int month) const;
    bool hasHalfDay() const;

    DatePicker::Mode mode_;
    std::string localeId_;
    int minuteInterval_;
    std::uint64_t zoneRevision_;
    fnd::Calendar calendar_;
    std::vector<Wheel> columns_;
    // The count-down's texts, by hours and by minutes.
    std::vector<std::string> hourTexts_;
    std::vector<std::string> minuteTexts_;
};

}  // namespace ui
