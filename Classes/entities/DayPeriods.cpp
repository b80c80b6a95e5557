/*
 * Turns a sheet button or two picked moments into whole calendar days, taking the day borders from
 * the calendar because a day with a clock change is not 86400 s long.
 */
#include "Classes/entities/DayPeriods.h"

#include "Platform/foundation/Calendar.h"

DayPeriods::Period DayPeriods::forButton(int button, fnd::AbsTime today,
                                         const fnd::Calendar& calendar) {
    const fnd::AbsTime start = calendar.startOfDay(today);
    const fnd::AbsTime end = calendar.startOfNextDay(start) - 1;
    switch (button) {
        case 0:
            return {start, end};
        case 1:
            return {calendar.adding(start, fnd::Calendar::Unit::Day, -1), start - 1};
        default:
            return {calendar.adding(start, fnd::Calendar::Unit::Day, -6), end};
    }
}

DayPeriods::Period DayPeriods::fromDialog(fnd::AbsTime from, fnd::AbsTime to, int maxDays,
                                          const fnd::Calendar& calendar) {
    const fnd::AbsTime first = calendar.startOfDay(from);
    fnd::AbsTime lastDay = calendar.startOfDay(to);
    if (to < from) lastDay = first;
    // The first day counts too: with `maxDays` 7 and a start on the 1st, the 7th is the latest
    // day. Zero or less sets no limit.
    const fnd::AbsTime latest = calendar.adding(first, fnd::Calendar::Unit::Day, maxDays - 1);
    if (maxDays > 0 && lastDay > latest) lastDay = latest;
    return {first, calendar.startOfNextDay(lastDay) - 1};
}
