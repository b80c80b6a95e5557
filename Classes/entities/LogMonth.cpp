#include "Classes/entities/LogMonth.h"

#include "Classes/entities/AppShared.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"

std::vector<std::shared_ptr<LogMonth>> LogMonth::monthsOfYear(std::int64_t year, bool recentFirst) {
    const fnd::Calendar cal = fnd::Calendar::current();
    const auto names = fnd::DateFormatter::withPattern("LLLL");
    auto midnight = [&](int month) {
        fnd::DateComponents c;
        c.year = static_cast<int>(year);
        c.month = month;
        c.day = 1;
        return cal.date(c);
    };
    std::vector<std::shared_ptr<LogMonth>> months;
    for (int m = 1; m <= 12; ++m) {
        auto month = std::make_shared<LogMonth>();
        month->month = m;
        month->timeStart = midnight(m);
        month->timeEnd = midnight(m + 1);
        // A heading: languages whose month names are written in lower case (Russian, Spanish,
        // French) start it with a capital all the same.
        month->name = AppShared::capitalizeFirstLetter(names.format(month->timeStart));
        if (recentFirst)
            months.insert(months.begin(), month);
        else
            months.push_back(month);
    }
    return months;
}
