/*
 * Sorts the session keys of a year into months in two stages. load() only counts sessions and days
 * for each month and drops the months without any; expand() later builds the day rows of one month
 * from the keys and headers load() kept, so load() has to come first.
 */
#include "Classes/history/WkLogYear.h"

#include <algorithm>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonthRows.h"
#include "Platform/foundation/Calendar.h"

void WkLogYear::load(KVModel& kv, std::int64_t year, bool recentFirst) {
    recentFirst_ = recentFirst;
    // Runs before the reads below so that the headers it deletes do not end up in headers_.
    kv.log().exlogDeleteStrayWkLogs();
    keys_ = kv.log().exlogELMoveDatesForYear(year);
    headers_ = kv.log().exlogELDayHdrsForYear(year);
    months_ = LogMonth::monthsOfYear(year, recentFirst);

    const fnd::Calendar cal = fnd::Calendar::current();
    LogMonth* last = nullptr;
    double lastDay = -1;
    for (double t : keys_) {
        // Keys come in order, so the month of the previous key is the likely one.
        if (!last || !last->contains(t)) {
            auto it = std::find_if(months_.begin(), months_.end(),
                                   [t](const auto& m) { return m->contains(t); });
            if (it == months_.end()) continue;
            last = it->get();
        }
        // An empty list marks a month that has sessions but no rows yet; the erase below relies on
        // it.
        if (!last->days) last->days.emplace();
        ++last->sessionsCount;
        const double day = cal.startOfDay(t);
        // Ordered keys put sessions of one day side by side: two on the 3rd and one on the 5th
        // give 3 sessions and 2 days.
        if (day != lastDay) ++last->daysCount;
        lastDay = day;
    }
    std::erase_if(months_, [](const auto& m) { return !m->days; });
}

LogMonth* WkLogYear::month(int number) const {
    return LogMonthRows::find(months_, number);
}

bool WkLogYear::expand(KVModel& kv, int number) {
    LogMonth* m = month(number);
    if (!m) return false;
    m->expanded = true;
    if (!m->days) m->days.emplace();
    auto& days = *m->days;
    // Rows built earlier are kept, so expanding again reads nothing.
    if (!days.empty()) return true;
    for (double t : keys_) {
        if (!m->contains(t)) continue;
        auto day = std::make_shared<LogDay>();
        day->date = t;
        // Header and key are matched by the exact same time; a row without a match keeps its
        // `data` unset.
        auto header = std::find_if(headers_.begin(), headers_.end(),
                                   [t](const auto& h) { return h->date == t; });
        if (header != headers_.end()) day->data = *header;
        // The keys run oldest first, so inserting at the front turns them round.
        if (recentFirst_)
            days.insert(days.begin(), day);
        else
            days.push_back(day);
    }
    kv.log().exlogDayFlags(days);
    kv.log().exlogDayFirstMoves(days);
    return true;
}
