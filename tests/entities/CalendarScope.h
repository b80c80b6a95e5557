#pragma once

#include <string>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/TimeZone.h"

namespace kvtest {

// Sets the current locale, time zone and a manual clock for one test and restores them after.
class CalendarScope {
  public:
    CalendarScope(const std::string& locale, const std::string& zone)
        : oldLocale_(fnd::Locale::current()), oldZone_(fnd::TimeZone::current().id()) {
        fnd::Locale::setCurrent(locale);
        fnd::TimeZone::setCurrent(zone);
        fnd::setClock(&clock_);
    }
    ~CalendarScope() {
        fnd::setClock(nullptr);
        fnd::TimeZone::setCurrent(oldZone_);
        fnd::Locale::setCurrent(oldLocale_);
    }
    CalendarScope(const CalendarScope&) = delete;
    CalendarScope& operator=(const CalendarScope&) = delete;

    // The instant of a local wall time in the current zone.
    static fnd::AbsTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        fnd::DateComponents c;
        c.year = y;
        c.month = mo;
        c.day = d;
        c.hour = h;
        c.minute = mi;
        c.second = s;
        return fnd::Calendar::current().date(c);
    }
    void setNow(fnd::AbsTime t) { clock_.set(t); }

  private:
    std::string oldLocale_;
    std::string oldZone_;
    fnd::ManualClock clock_;
};

}  // namespace kvtest
