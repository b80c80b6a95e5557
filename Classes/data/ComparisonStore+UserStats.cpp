/*
 * Summarises the user's own log as compact text of minimum~maximum~average triples, for exercises
 * over 91 days and measurements over 365. Rows stream from SQLite into accumulators that ignore
 * values not above 0; averages and outlier checks follow once a group is complete. Exercises share
 * one accumulator that is written out whenever the exercise number changes, so their query must
 * sort by it, while measurements have one accumulator per number. A triple is known only by its
 * position, so the order of the fields is part of the format.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "Classes/data/ComparisonStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/StatsDbl.h"
#include "Classes/entities/StatsInt.h"
#include "Platform/foundation/Clock.h"

namespace {

constexpr double kExercisePeriod = 7862400;  // 91 days
constexpr double kMsrPeriod = 31536000;      // 365 days
constexpr int kMsrSummaryIds = 21;
// A value this far from the average is taken for a typing slip and pulled to the average.
constexpr double kOutlierRatio = 0.33;

// Only values above 0 count: a 0 in a column means the move did not log that figure.
template <typename Stats, typename T>
void statsAddValue(Stats& stats, T value) {
    // Written as a negation so that NaN is turned away too.
    if (!(value > 0)) return;
    stats.sum += value;
    stats.count += 1;
    if (value > stats.max) stats.max = value;
    // A minimum of 0 stands for "none yet", which works because no 0 gets this far.
    if (stats.min == 0 || value < stats.min) stats.min = value;
}

template <typename Stats>
void statsFinish(Stats& stats, bool validate) {
    if (stats.count > 0) stats.avg = stats.sum / stats.count;
    // An average of 0 means nothing was counted, and the ratios below would divide by it.
    if (!validate || stats.avg == 0) return;
    const double avg = stats.avg;
    // With an average of 100, a maximum of 140 is off by 0.4 and becomes 100, while 130 stays. The
    // average itself still includes the outlier.
    if ((stats.max - avg) / avg > kOutlierRatio) stats.max = stats.avg;
    if ((avg - stats.min) / avg > kOutlierRatio) stats.min = stats.avg;
}

StatsDbl newStatsDbl() {
    StatsDbl stats;
    statsDblInit(stats, 0, 0);
    return stats;
}

StatsInt newStatsInt() {
    StatsInt stats;
    statsIntInit(stats, 0, 0);
    return stats;
}

double roundToHalf(double value) {
    // Doubling before rounding gives steps of 0.5: 62.3 becomes 124.6, then 125, then 62.5.
    return std::round(value * 2) / 2;
}

double metresOf(double dst, int dstunit) {
    switch (dstunit) {
        case 0:
            return dst * 1609.343989;
        case 1:
            return dst * 1000;
        case 5:
            return dst;
        default:
            // An unknown unit gives 0, which statsAddValue skips, so such a distance is left out
            // rather than misread.
            return 0;
    }
}

// The ten statistics of one exercise, in the order of the summary's triples.
struct ExStats {
    StatsDbl orm = newStatsDbl();
    StatsDbl ttlwgt = newStatsDbl();
    StatsDbl maxwgt = newStatsDbl();
    StatsInt ttlrep = newStatsInt();
    StatsInt maxrep = newStatsInt();
    StatsDbl ttldst = newStatsDbl();
    StatsInt ttltm = newStatsInt();
    StatsDbl ttlcal = newStatsDbl();
    StatsInt hravg = newStatsInt();
    StatsInt hrmax = newStatsInt();
    // Counts log rows, including those whose figures are all 0; it decides whether the exercise is
    // reported.
    int rows = 0;

    void finish(bool validate) {
        for (StatsDbl* s : {&orm, &ttlwgt, &maxwgt, &ttldst, &ttlcal}) statsFinish(*s, validate);
        for (StatsInt* s : {&ttlrep, &maxrep, &ttltm, &hravg, &hrmax}) statsFinish(*s, validate);
        // Rounded only after statsFinish, so that the outlier check sees the exact values.
        orm.min = roundToHalf(orm.min);
        orm.max = roundToHalf(orm.max);
        orm.avg = roundToHalf(orm.avg);
    }

    std::string record(int ex, bool round) const {
        // Both formats take the same arguments: `%d` must meet a StatsInt figure and `%f` a
        // StatsDbl one, since variadic arguments are not converted to fit.
        const char* format =
            round
                ? "%d,%.1f~%.1f~%.1f,%.0f~%.0f~%.0f,%.0f~%.0f~%.0f,%d~%d~%d,%d~%d~%d,%.0f~%.0f~%"
                  ".0f,%d~%d~%d,%.0f~%.0f~%.0f,%d~%d~%d,%d~%d~%d"
                : "%d,%f~%f~%f,%f~%f~%f,%f~%f~%f,%d~%d~%d,%d~%d~%d,%f~%f~%f,%d~%d~%d,%f~%f~%f,%d~%"
                  "d~%d,%d~%d~%d";
        char text[1024];
        std::snprintf(text, sizeof text, format, ex, orm.min, orm.max, orm.avg, ttlwgt.min,
                      ttlwgt.max, ttlwgt.avg, maxwgt.min, maxwgt.max, maxwgt.avg, ttlrep.min,
                      ttlrep.max, ttlrep.avg, maxrep.min, maxrep.max, maxrep.avg, ttldst.min,
                      ttldst.max, ttldst.avg, ttltm.min, ttltm.max, ttltm.avg, ttlcal.min,
                      ttlcal.max, ttlcal.avg, hravg.min, hravg.max, hravg.avg, hrmax.min, hrmax.max,
                      hrmax.avg);
        return text;
    }
};

}  // namespace

std::optional<std::string> ComparisonStore::cmpExOut(sqlite3* db, int exId, bool validate,
                                                     bool round) {
    // No database answers nullopt, whereas a database without matching rows answers an empty text.
    if (!db) return std::nullopt;
    const double now = fnd::clock().now();
    std::string sql =
        "SELECT ex,dstunit,orm,ttlwgt,maxwgt,ttlrep,maxrep,ttldst,ttltm,ttlcal,hravg,hrmax FROM "
        "exlog WHERE ex>0 AND dt>=? AND dt<?";
    if (exId != 0) sql += " AND ex=?";
    sql += " ORDER BY ex,dt";
    SqlStatement query(db, sql);
    // The bounds go through the stored form of a time, because the query compares them with `dt`
    // directly. The start is included, the present moment is not.
    query.bindAll(MeasurementStore::msrStoredTime(now - kExercisePeriod),
                  MeasurementStore::msrStoredTime(now));
    // The third parameter exists only when the clause was added above; an `exId` of 0 asks for
    // every exercise.
    if (exId != 0) query.bindInt(3, exId);
    std::string text;
    // Validation needs a second row, as a single value is its own average and can't be checked.
    const int minRows = validate ? 2 : 1;
    ExStats stats;
    int current = 0;
    auto flush = [&] {
        if (stats.rows < minRows) return;
        stats.finish(validate);
        if (!text.empty()) text += ";";
        text += stats.record(current, round);
    };
    while (query.step()) {
        const int ex = query.columnInt(0);
        // The row count keeps the first row from flushing the empty starting state.
        if (stats.rows > 0 && ex != current) {
            flush();
            stats = ExStats();
        }
        current = ex;
        ++stats.rows;
        statsAddValue(stats.orm, query.columnDouble(2));
        statsAddValue(stats.ttlwgt, query.columnDouble(3));
        statsAddValue(stats.maxwgt, query.columnDouble(4));
        statsAddValue(stats.ttlrep, query.columnInt(5));
        statsAddValue(stats.maxrep, query.columnInt(6));
        statsAddValue(stats.ttldst, metresOf(query.columnDouble(7), query.columnInt(1)));
        statsAddValue(stats.ttltm, query.columnInt(8));
        statsAddValue(stats.ttlcal, query.columnDouble(9));
        statsAddValue(stats.hravg, query.columnInt(10));
        statsAddValue(stats.hrmax, query.columnInt(11));
    }
    // The loop writes an exercise only when the next one begins, so the last is still pending
    // here. With no rows at all this adds nothing.
    flush();
    return text;
}

std::optional<std::string> ComparisonStore::cmpExOut(int exId, bool validate, bool round) {
    return cmpExOut(db_.get(), exId, validate, round);
}

std::optional<std::string> ComparisonStore::cmpMsrOut(sqlite3* db, bool validate, bool round) {
    if (!db) return std::nullopt;
    const double now = fnd::clock().now();
    SqlStatement query(db,
                       "SELECT idn,val FROM msr WHERE idn>=0 AND idn<? AND dt>=? AND dt<? "
                       "ORDER BY dt");
    // A query that can't be prepared gives an empty text, not the row of zero triples that an
    // empty table would.
    if (!query.prepared()) return std::string();
    // The limit bound to `idn` is also the array's size, which keeps the index taken from each row
    // within `stats`.
    query.bindAll(kMsrSummaryIds, MeasurementStore::msrStoredTime(now - kMsrPeriod),
                  MeasurementStore::msrStoredTime(now));
    StatsDbl stats[kMsrSummaryIds];
    for (StatsDbl& s : stats) s = newStatsDbl();
    while (query.step()) statsAddValue(stats[query.columnInt(0)], query.columnDouble(1));
    // A fixed triple comes first, so measurement 0 stands at position 1 and measurement 20 at
    // position 21.
    std::string text = "0~0~0";
    // A measurement without values still writes its triple, or the later ones would shift.
    for (StatsDbl& s : stats) {
        statsFinish(s, validate);
        char field[256];
        std::snprintf(field, sizeof field, round ? ",%.2f~%.2f~%.2f" : ",%f~%f~%f", s.min, s.max,
                      s.avg);
        text += field;
    }
    return text;
}

std::optional<std::string> ComparisonStore::cmpMsrOutValidate(bool validate, bool round) {
    return cmpMsrOut(db_.get(), validate, round);
}
