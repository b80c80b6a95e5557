#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LogDay;

// One calendar month of a year log: its bounds, expand state, counts and day rows. A time t
// belongs to the month when timeStart <= t < timeEnd.
class LogMonth {
  public:
    std::int32_t month = 0;
    // Local midnight of the 1st of the month and of the 1st of the next month.
    double timeStart = 0;
    double timeEnd = 0;
    bool expanded = false;
    // Distinct calendar days with an entry, and entries.
    std::int32_t daysCount = 0;
    std::int32_t sessionsCount = 0;
    bool deleted = false;
    // The calendar's stand-alone month name, as a heading (first letter upper case).
    std::string name;
    // None while the month has no entry; emptied, not dropped, when the month is collapsed.
    std::optional<std::vector<std::shared_ptr<LogDay>>> days;

    bool contains(double t) const { return timeStart <= t && t < timeEnd; }

    // The twelve months of the year in the user's calendar, named, without entries; December
    // first when `recentFirst`.
    static std::vector<std::shared_ptr<LogMonth>> monthsOfYear(std::int64_t year,
                                                               bool recentFirst);
};
