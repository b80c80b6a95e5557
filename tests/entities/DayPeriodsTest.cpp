/*
 * Checks that the period buttons and the custom date dialog give spans of whole calendar days. A
 * table pairs each computed period with its expected first and last second, built by the same
 * Berlin calendar, and includes days made shorter or longer by the clock change.
 */
#include "Classes/entities/DayPeriods.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"

namespace {

TEST(DayPeriods, CoverWholeCalendarDays) {
    // A named zone keeps the results independent of the machine's own zone and gives the
    // clock-change cases their meaning.
    const fnd::Calendar berlin("en_US", *fnd::TimeZone::named("Europe/Berlin"));
    const auto at = [&](int y, int m, int d, int h = 0) {
        fnd::DateComponents c;
        c.year = y, c.month = m, c.day = d, c.hour = h;
        return berlin.date(c);
    };
    using Period = DayPeriods::Period;
    // Both ends are inclusive, so a period ends one second before the next local midnight. The
    // 23-hour day thus ends 82799 seconds after its start, which adding a fixed 86400 would miss.
    // In the dialog cases times of day are dropped, an end before the start gives the start day
    // alone, and a limit of 10 days from 1 June ends with 10 June.
    const struct {
        const char* what;
        Period got, expected;
    } cases[] = {
        {"today",
         DayPeriods::forButton(0, at(2024, 6, 5), berlin),
         {at(2024, 6, 5), at(2024, 6, 6) - 1}},
        {"yesterday",
         DayPeriods::forButton(1, at(2024, 6, 5), berlin),
         {at(2024, 6, 4), at(2024, 6, 5) - 1}},
        {"seven days",
         DayPeriods::forButton(2, at(2024, 6, 5), berlin),
         {at(2024, 5, 30), at(2024, 6, 6) - 1}},
        // 31 March 2024 has 23 hours in Berlin, 27 October 25.
        {"short today",
         DayPeriods::forButton(0, at(2024, 3, 31), berlin),
         {at(2024, 3, 31), at(2024, 4, 1) - 1}},
        {"yesterday after the long day",
         DayPeriods::forButton(1, at(2024, 10, 28), berlin),
         {at(2024, 10, 27), at(2024, 10, 28) - 1}},
        {"seven days over the change",
         DayPeriods::forButton(2, at(2024, 4, 2), berlin),
         {at(2024, 3, 27), at(2024, 4, 3) - 1}},
        {"custom",
         DayPeriods::fromDialog(at(2024, 6, 1, 15), at(2024, 6, 3, 9), 31, berlin),
         {at(2024, 6, 1), at(2024, 6, 4) - 1}},
        {"end before start",
         DayPeriods::fromDialog(at(2024, 6, 3), at(2024, 6, 1), 31, berlin),
         {at(2024, 6, 3), at(2024, 6, 4) - 1}},
        {"too long",
         DayPeriods::fromDialog(at(2024, 6, 1), at(2024, 8, 1), 10, berlin),
         {at(2024, 6, 1), at(2024, 6, 11) - 1}},
        {"custom over the change",
         DayPeriods::fromDialog(at(2024, 10, 26), at(2024, 10, 27), 31, berlin),
         {at(2024, 10, 26), at(2024, 10, 28) - 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.first, c.expected.first) << c.what;
        EXPECT_EQ(c.got.second, c.expected.second) << c.what;
    }
}

}  // namespace
