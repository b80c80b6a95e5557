#include <algorithm>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/LogDay.h"

void LogStore::exlogDayFlags(const std::vector<std::shared_ptr<LogDay>>& days) {
    if (days.empty()) return;
    // The lists show their days oldest or newest first.
    fnd::AbsTime lo = std::min(days.front()->date, days.back()->date);
    fnd::AbsTime hi = std::max(days.front()->date, days.back()->date);
    SqlStatement types(db_.get(),
                       "SELECT DISTINCT el.dt,ex.type FROM exlog el JOIN exercise ex ON "
                       "ex.id=el.ex WHERE el.dt>=? AND el.dt<=? ORDER BY el.dt");
    if (!types.prepared()) return;
    types.bindDouble(1, toDbTime(lo));
    types.bindDouble(2, toDbTime(hi));
    while (types.step()) {
        fnd::AbsTime date = fromDbTime(types.columnDouble(0));
        auto day = std::find_if(days.begin(), days.end(),
                                [date](const auto& d) { return d->date == date; });
        if (day == days.end()) continue;
        LogDayFlags flags = (*day)->flags();
        switch (types.columnInt(1)) {
            case 2:
                flags.weights = 1;
                break;
            case 3:
                flags.stretch = 1;
                break;
            case 4:
                flags.cardio = 1;
                break;
            case 5:
                flags.plyo = 1;
                break;
            default:
                continue;
        }
        (*day)->setFlags(flags);
    }
}

void LogStore::exlogDayFirstMoves(const std::vector<std::shared_ptr<LogDay>>& days) {
    if (days.empty()) return;
    fnd::AbsTime lo = std::min(days.front()->date, days.back()->date);
    fnd::AbsTime hi = std::max(days.front()->date, days.back()->date);
    SqlStatement moves(db_.get(),
                       "SELECT el.dt,ex.name FROM exlog el JOIN exercise ex ON ex.id=el.ex "
                       "WHERE el.dt>=? AND el.dt<=? ORDER BY el.dt,el.movenum");
    if (!moves.prepared()) return;
    moves.bindDouble(1, toDbTime(lo));
    moves.bindDouble(2, toDbTime(hi));
    fnd::AbsTime named = 0;
    while (moves.step()) {
        fnd::AbsTime date = fromDbTime(moves.columnDouble(0));
        if (date == named) continue;
        auto day = std::find_if(days.begin(), days.end(),
                                [date](const auto& d) { return d->date == date; });
        if (day == days.end()) continue;
        named = date;
        (*day)->firstMove = moves.columnText(1);
    }
}
