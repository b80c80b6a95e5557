/*
 * Completes session days that are already listed with their exercise-type flags and the name of
 * their first move. Each method runs one query over the whole span of the list instead of one per
 * day, then matches rows to days by date. Sessions inside the span that are not listed are passed
 * over, and a day without matching rows keeps what it had.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/LogDay.h"

namespace {

using ListedDays = std::vector<std::shared_ptr<LogDay>>;

// Binds the span of the listed days (oldest or newest first) to the statement's two dates.
void bindListedSpan(SqlStatement& statement, const ListedDays& days) {
    // Comparing the two ends is enough because the list is sorted one way or the other; an
    // unsorted list could give too narrow a span. The list must not be empty, which both callers
    // check first.
    statement.bindDouble(1, toDbTime(std::min(days.front()->date, days.back()->date)));
    statement.bindDouble(2, toDbTime(std::max(days.front()->date, days.back()->date)));
}

// The listed day of the session at `date`, or null.
LogDay* listedDay(const ListedDays& days, fnd::AbsTime date) {
    // Compares times exactly, so a listed date must equal what fromDbTime gives for the stored
    // one.
    auto day =
        std::find_if(days.begin(), days.end(), [date](const auto& d) { return d->date == date; });
    return day == days.end() ? nullptr : day->get();
}

}  // namespace

void LogStore::exlogDayFlags(const ListedDays& days) {
    if (days.empty()) return;
    // DISTINCT leaves one row per session and exercise type, however many moves share it. The join
    // drops moves whose exercise has no row.
    SqlStatement types(db_.get(),
                       "SELECT DISTINCT el.dt,ex.type FROM exlog el JOIN exercise ex ON "
                       "ex.id=el.ex WHERE el.dt>=? AND el.dt<=? ORDER BY el.dt");
    if (!types.prepared()) return;
    bindListedSpan(types, days);
    while (types.step()) {
        LogDay* day = listedDay(days, fromDbTime(types.columnDouble(0)));
        if (!day) continue;
        // Starts from the day's present flags, so the rows of one session add up: types 2 and 4
        // leave both weights and cardio set. Flags set earlier are not cleared.
        LogDayFlags flags = day->flags();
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
                // Continues the row loop, so another type leaves the day untouched.
                continue;
        }
        day->setFlags(flags);
    }
}

void LogStore::exlogDayFirstMoves(const ListedDays& days) {
    if (days.empty()) return;
    SqlStatement moves(db_.get(),
                       "SELECT el.dt,ex.name FROM exlog el JOIN exercise ex ON ex.id=el.ex "
                       "WHERE el.dt>=? AND el.dt<=? ORDER BY el.dt,el.movenum");
    if (!moves.prepared()) return;
    bindListedSpan(moves, days);
    // Each session's moves come in their order: the first names it.
    fnd::AbsTime named = 0;
    while (moves.step()) {
        const fnd::AbsTime date = fromDbTime(moves.columnDouble(0));
        // Further moves of a session just named skip the search and, with a null day, the
        // assignment too, so the lowest move number's name stays.
        LogDay* day = date == named ? nullptr : listedDay(days, date);
        if (!day) continue;
        named = date;
        day->firstMove = moves.columnText(1);
    }
}
