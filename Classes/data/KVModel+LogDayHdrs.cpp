/*
 * Builds the list of logged sessions in a time span, without their moves and sets. A first query
 * creates one ELDay per wklog row; a second walks the moves of the same span and adds their
 * weight, cardio time and cardio calories to the session with the same date. Both queries must use
 * the same bounds, or totals would be incomplete.
 */
#include <algorithm>
#include <cmath>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WsUtils.h"

namespace {

constexpr int kWeights = 2;
constexpr int kCardio = 4;

}  // namespace

// The span includes from and excludes to, so adjoining spans never return a session twice. The
// result is ordered by date.
std::vector<std::shared_ptr<ELDay>> KVModel::exlogELDayHdrsFromDate(fnd::AbsTime from,
                                                                    fnd::AbsTime to) {
    std::vector<std::shared_ptr<ELDay>> days;
    {
        SqlStatement headers(db(),
                             "SELECT dt,title,subtitle,color,wduid,sduid,tmstart,tmend,ttltm,"
                             "metcode,ttlcal FROM wklog WHERE dt>=? AND dt<? ORDER BY dt");
        headers.bindDouble(1, toDbTime(from));
        headers.bindDouble(2, toDbTime(to));
        while (headers.step()) {
            auto day = std::make_shared<ELDay>();
            day->date = fromDbTime(headers.columnDouble(0));
            day->title = headers.columnText(1);
            day->subtitle = headers.columnText(2);
            day->color = headers.columnInt(3);
            day->uid = headers.columnInt(4);
            day->sduid = headers.columnInt(5);
            day->tmStart = fromDbTime(headers.columnDouble(6));
            day->tmEnd = fromDbTime(headers.columnDouble(7));
            day->ttltm = headers.columnInt(8);
            day->metCode = headers.columnInt(9);
            day->ttlcal = headers.columnDouble(10);
            days.push_back(std::move(day));
        }
    }
    SqlStatement moves(db(),
                       "SELECT el.dt,ex.type,el.ttlwgt,el.ttltm,el.ttlcal FROM exlog el "
                       "JOIN exercise ex ON ex.id=el.ex WHERE el.dt>=? AND el.dt<? ORDER BY el.dt");
    moves.bindDouble(1, toDbTime(from));
    moves.bindDouble(2, toDbTime(to));
    while (moves.step()) {
        // Both sides come from a stored dt through the same conversion, which is why comparing for
        // exact equality works.
        fnd::AbsTime date = fromDbTime(moves.columnDouble(0));
        auto day = std::find_if(days.begin(), days.end(),
                                [date](const auto& d) { return d->date == date; });
        // A move without a session header is not counted. Exercise types other than the two
        // constants add nothing either.
        if (day == days.end()) continue;
        int type = moves.columnInt(1);
        if (type == kCardio) {
            // Each addition drops its own fraction.
            (*day)->cartm = static_cast<int32_t>(std::trunc((*day)->cartm + moves.columnDouble(3)));
            (*day)->carcal =
                static_cast<int32_t>(std::trunc((*day)->carcal + moves.columnDouble(4)));
        } else if (type == kWeights) {
            (*day)->ttlwgt += moves.columnDouble(2);
        }
    }
    return days;
}

std::vector<std::shared_ptr<ELDay>> KVModel::exlogELDayHdrsForYear(std::int64_t year) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    return exlogELDayHdrsFromDate(bounds.start, bounds.end);
}
