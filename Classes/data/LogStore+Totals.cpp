/*
 * Sums logged time and calories over date ranges and counts sessions per calendar week. The ranges
 * include their start and exclude their end, so neighbouring ranges never count a session twice.
 * The variants for a year or month only work out the bounds and pass them to the variant for
 * dates. Whole-session sums come from wklog, while the cardio sums and the weekly counts come from
 * the moves in exlog.
 */
#include "Classes/data/DbTime.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"

namespace {

// The index is the number of sessions in a week, from 0 to 7. Entry 0 stays 0, because weeks
// without sessions are not tallied.
constexpr size_t kWeekBuckets = 8;

// A month below 1 asks for the whole year.
KVTimeBoundsRec monthOrYear(std::int64_t year, std::int64_t month) {
    return month < 1 ? WsUtils::boundariesOfYear(year) : WsUtils::boundariesOfYear(year, month);
}

// Local midnight of the first weekday of the week holding `t`.
fnd::AbsTime weekStart(const fnd::Calendar& calendar, fnd::AbsTime t) {
    // The week's own year is used, as it can differ from the calendar year: in ISO weeks, 30
    // December 2024 lies in week 1 of 2025, and pairing week 1 with 2024 would land a year too
    // early.
    fnd::DateComponents c = calendar.components(t);
    return calendar.dateFromWeek(c.yearForWeekOfYear, c.weekOfYear, calendar.firstWeekday());
}

}  // namespace

double LogStore::exlogTtlTmFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    return userDb_.queryInt("SELECT SUM(ttltm) FROM wklog WHERE dt>=? AND dt<?", 0,
                            logsql::stored(from), logsql::stored(to));
}

double LogStore::exlogTtlCalFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    return userDb_.queryInt("SELECT SUM(ttlcal) FROM wklog WHERE dt>=? AND dt<?", 0,
                            logsql::stored(from), logsql::stored(to));
}

// Counts the moves whose exercise has type 4. The join leaves out moves whose exercise has no row
// in the exercise table.
double LogStore::exlogCarTmFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    return userDb_.queryInt(
        "SELECT SUM(el.ttltm) FROM exlog el JOIN exercise ex ON ex.id=el.ex "
        "WHERE ex.type=4 AND el.dt>=? AND el.dt<?",
        0, logsql::stored(from), logsql::stored(to));
}

double LogStore::exlogCarCalFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    return userDb_.queryInt(
        "SELECT SUM(el.ttlcal) FROM exlog el JOIN exercise ex ON ex.id=el.ex "
        "WHERE ex.type=4 AND el.dt>=? AND el.dt<?",
        0, logsql::stored(from), logsql::stored(to));
}

double LogStore::exlogTtlTmForYear(std::int64_t year, std::int64_t month) {
    KVTimeBoundsRec bounds = monthOrYear(year, month);
    return exlogTtlTmFromDate(bounds.start, bounds.end);
}

double LogStore::exlogTtlCalForYear(std::int64_t year, std::int64_t month) {
    KVTimeBoundsRec bounds = monthOrYear(year, month);
    return exlogTtlCalFromDate(bounds.start, bounds.end);
}

double LogStore::exlogCarTmForYear(std::int64_t year, std::int64_t month) {
    KVTimeBoundsRec bounds = monthOrYear(year, month);
    return exlogCarTmFromDate(bounds.start, bounds.end);
}

double LogStore::exlogCarCalForYear(std::int64_t year, std::int64_t month) {
    KVTimeBoundsRec bounds = monthOrYear(year, month);
    return exlogCarCalFromDate(bounds.start, bounds.end);
}

// Gives one entry per day that has a session, with the calories in value 1; days without one are
// absent. Sessions of 250 and 300 on the same day make one entry of 550. Comparing with the last
// entry alone is enough because the rows come in date order.
std::vector<DatedVals> LogStore::exlogCalBurnFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    std::vector<DatedVals> days;
    SqlStatement statement(db_.get(),
                           "SELECT dt,ttlcal FROM wklog WHERE dt>=? AND dt<? ORDER BY dt");
    statement.bindDouble(1, toDbTime(from));
    statement.bindDouble(2, toDbTime(to));
    while (statement.step()) {
        fnd::AbsTime day = WsUtils::dateRemoveTime(fromDbTime(statement.columnDouble(0)));
        if (days.empty() || days.back().date != day) {
            days.emplace_back();
            days.back().date = day;
        }
        days.back().getVals()[1] += statement.columnDouble(1);
    }
    return days;
}

// exlog has a row per move, so DISTINCT makes each session count once, and a session without moves
// does not count. Three sessions in one week and two in the next add 1 to entry 3 and 1 to entry
// 2.
std::vector<int> LogStore::exlogWksPerWeekFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    std::vector<int> histogram(kWeekBuckets, 0);
    SqlStatement statement(db_.get(),
                           "SELECT DISTINCT dt FROM exlog WHERE dt>=? AND dt<? ORDER BY dt");
    statement.bindDouble(1, toDbTime(from));
    statement.bindDouble(2, toDbTime(to));
    fnd::Calendar calendar = fnd::Calendar::current();
    // A run is the sessions of one calendar week; the year of the week keeps the same week
    // number of two different years apart.
    std::pair<int, int> runWeek{0, 0};
    size_t run = 0;
    auto tally = [&histogram, &run] {
        // Up to four sessions a day fit in a week; more than seven count in the last entry.
        if (run > 0) ++histogram[std::min(run, kWeekBuckets - 1)];
    };
    while (statement.step()) {
        fnd::DateComponents c = calendar.components(fromDbTime(statement.columnDouble(0)));
        std::pair<int, int> week{c.yearForWeekOfYear, c.weekOfYear};
        // Testing `run` first keeps the starting value of `runWeek` from being taken for a real
        // week.
        if (run > 0 && week == runWeek) {
            ++run;
            continue;
        }
        tally();
        runWeek = week;
        run = 1;
    }
    // The loop closes a run only when another week begins, so the last one is closed here.
    tally();
    return histogram;
}

std::vector<int> LogStore::exlogWksPerWeekForYear(std::int32_t year, std::int32_t month,
                                                  bool expandWeeks) {
    KVTimeBoundsRec bounds = monthOrYear(year, month);
    // Widens the range to whole weeks. With weeks starting on Monday, 1 April to 1 May 2025
    // becomes 31 March to 5 May. An end already on the first weekday stays, or a whole extra week
    // would be counted. Adding calendar days instead of seconds keeps the end at local midnight
    // across a clock change.
    if (expandWeeks) {
        fnd::Calendar calendar = fnd::Calendar::current();
        bounds.start = weekStart(calendar, bounds.start);
        if (calendar.components(bounds.end).weekday != calendar.firstWeekday()) {
            bounds.end =
                calendar.adding(weekStart(calendar, bounds.end), fnd::Calendar::Unit::Day, 7);
        }
    }
    return exlogWksPerWeekFromDate(bounds.start, bounds.end);
}
