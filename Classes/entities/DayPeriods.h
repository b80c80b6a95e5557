#pragma once

#include <utility>

#include "Platform/foundation/Time.h"

namespace fnd {
class Calendar;
}

// Periods of whole calendar days, from a day's start to its last second, as the transfer and
// report sheets offer them.
class DayPeriods {
  public:
    using Period = std::pair<fnd::AbsTime, fnd::AbsTime>;

    DayPeriods() = delete;

    // Sheet button 0 today, 1 yesterday, 2 the last seven days.
    static Period forButton(int button, fnd::AbsTime today, const fnd::Calendar& calendar);
    // A period picked in the dialog: an end before the start covers the start day, one past
    // `maxDays` days is cut, both ends widened to whole days.
    static Period fromDialog(fnd::AbsTime from, fnd::AbsTime to, int maxDays,
                             const fnd::Calendar& calendar);
};
