#pragma once

#include <cstdint>
#include <string>

// The date texts of the log's dialogs, in the current locale: the short and medium dates with
// and without their year, and the weekday.
class ExLogDates {
  public:
    ExLogDates() = delete;

    static std::string shortDate(double t);
    static std::string shortNoYear(double t);
    static std::string medium(double t);
    static std::string mediumNoYear(double t);
    static std::string weekday(double t);
    // The short date, without its year when it falls in `currentYear`.
    static std::string shortHideCurrentYear(double t, int64_t currentYear);
    // "<weekday> <date>": the medium date without its year in `currentYear`, else the short date.
    static std::string weekdayAndDate(double t, int64_t currentYear);
};
