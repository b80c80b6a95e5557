/*
 * Builds the day headers of a time range in two passes. Stored header rows first become ELDay
 * objects in time order; the moves logged in the same range then add their cardio time, cardio
 * calories and lifted weight to the day with the same date. The year form only turns the year into
 * bounds and hands them on.
 */
#include <algorithm>
#include <cmath>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WsUtils.h"

std::vector<std::shared_ptr<ELDay>> LogStore::exlogELDayHdrsFromDate(fnd::AbsTime from,
                                                                     fnd::AbsTime to) {
    std::vector<std::shared_ptr<ELDay>> days;
    {
        SqlStatement headers(db_.get(), std::string("SELECT dt,") + logsql::kDayHeaderColumns +
                                            " FROM wklog WHERE dt>=? AND dt<? ORDER BY dt");
        headers.bindDouble(1, toDbTime(from));
        headers.bindDouble(2, toDbTime(to));
        while (headers.step()) {
            auto day = std::make_shared<ELDay>();
            day->date = fromDbTime(headers.columnDouble(0));
            // Column 0 is the date, so the header columns start at 1.
            logsql::dayHeaderFromRow(headers, 1, *day);
            days.push_back(std::move(day));
        }
    }
    SqlStatement moves(db_.get(),
                       "SELECT el.dt,ex.type,el.ttlwgt,el.ttltm,el.ttlcal FROM exlog el "
                       "JOIN exercise ex ON ex.id=el.ex WHERE el.dt>=? AND el.dt<? ORDER BY el.dt");
    moves.bindDouble(1, toDbTime(from));
    moves.bindDouble(2, toDbTime(to));
    while (moves.step()) {
        fnd::AbsTime date = fromDbTime(moves.columnDouble(0));
        // Both dates come from a stored dt through fromDbTime, so exact comparison is enough.
        auto day = std::find_if(days.begin(), days.end(),
                                [date](const auto& d) { return d->date == date; });
        // A move without a header row adds to no total, and no day is made for it.
        if (day == days.end()) continue;
        int type = moves.columnInt(1);
        // With cartm at 10, two moves of 5.7 give 15 and then 20, not 21.
        if (type == Exercise::kTypeCardio) {
            // Each addition drops its own fraction.
            (*day)->cartm = static_cast<int32_t>(std::trunc((*day)->cartm + moves.columnDouble(3)));
            (*day)->carcal =
                static_cast<int32_t>(std::trunc((*day)->carcal + moves.columnDouble(4)));
        } else if (type == Exercise::kTypeWeights) {
            (*day)->ttlwgt += moves.columnDouble(2);
        }
    }
    return days;
}

std::vector<std::shared_ptr<ELDay>> LogStore::exlogELDayHdrsForYear(std::int64_t year) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    return exlogELDayHdrsFromDate(bounds.start, bounds.end);
}
