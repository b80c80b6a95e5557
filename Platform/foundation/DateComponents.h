#pragma once

namespace fnd {

// The calendar fields of an instant. Months count from 1, weekdays from 1 (Sunday) to 7.
struct DateComponents {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int nanosecond = 0;
    // Filled by Calendar::components; ignored when building a date.
    int weekday = 0;
    int weekOfYear = 0;
    int yearForWeekOfYear = 0;
};

}  // namespace fnd
