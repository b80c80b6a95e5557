#include "Classes/data/UserDbImportBounds.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/PlausibleRange.h"
#include "Platform/foundation/Log.h"

namespace {

using Kind = PlausibleRange::Kind;

// A move's totals add up its sets: at most this many sets of the largest plausible set.
constexpr double kIbMostSets = 10000;

// A set's weight in kilograms (its move's unit 1 is kg, else pounds), its distance in kilometres
// (its move's unit 0 miles, 1 km, 5 metres, 7 yards), and whether any number column holds text.
constexpr const char* kIbKg = "CASE WHEN m.wgtunit = 1 THEN 1 ELSE 0.45359237 END";
constexpr const char* kIbKm =
    "CASE m.dstunit WHEN 0 THEN 1.609344 WHEN 5 THEN 0.001 WHEN 7 THEN 0.0009144 ELSE 1 END";

std::string ibTextIn(std::initializer_list<const char*> columns) {
    std::string any = "(0";
    for (const char* c : columns) any += std::string(" OR typeof(") + c + ") IN ('text', 'blob')";
    return any + ")";
}

bool ibIn(Kind kind, double v) {
    return PlausibleRange::of(kind).contains(v);
}

bool ibTotalIn(Kind kind, double v) {
    const PlausibleRange one = PlausibleRange::of(kind);
    return PlausibleRange{one.min, one.max * kIbMostSets, kind}.contains(v);
}

// One table's rows: the query gives the rowid first, and `refused` judges the rest.
struct IbRule {
    const char* table;
    std::string query;
    std::function<bool(const SqlStatement&)> refused;
};

std::vector<IbRule> ibRules() {
    const std::string kg = kIbKg, km = kIbKm;
    return {
        {"msr", "SELECT rowid, idn, val, " + ibTextIn({"val"}) + " FROM msr",
         [](const SqlStatement& s) {
             return s.columnInt(3) != 0 ||
                    !PlausibleRange::msrStorable(s.columnInt(1), s.columnDouble(2));
         }},
        {"msrgoal",
         "SELECT rowid, msr, startval, shortval, longval, " +
             ibTextIn({"startval", "shortval", "longval"}) + " FROM msrgoal",
         [](const SqlStatement& s) {
             const int idn = s.columnInt(1);
             return s.columnInt(5) != 0 || !PlausibleRange::msrStorable(idn, s.columnDouble(2)) ||
                    !PlausibleRange::msrStorable(idn, s.columnDouble(3)) ||
                    !PlausibleRange::msrStorable(idn, s.columnDouble(4));
         }},
        // A move first, so that its sets go with it.
        {"exlog",
         "SELECT m.rowid, m.orm, m.ormact, m.minwgt, m.maxwgt, m.ttlwgt, m.minrep, m.maxrep, "
         "m.ttlrep, m.mindst * " +
             km + ", m.maxdst * " + km + ", m.ttldst * " + km + ", m.mintm, m.maxtm, m.ttltm, " +
             ibTextIn({"m.orm", "m.ormact", "m.minwgt", "m.maxwgt", "m.ttlwgt", "m.minrep",
                       "m.maxrep", "m.ttlrep", "m.mindst", "m.maxdst", "m.ttldst", "m.mintm",
                       "m.maxtm", "m.ttltm"}) +
             " FROM exlog m",
         [](const SqlStatement& s) {
             if (s.columnInt(15) != 0 || !ibIn(Kind::SetWeight, s.columnDouble(1)) ||
                 !ibIn(Kind::SetWeight, s.columnDouble(2)))
                 return true;
             // The least, the largest and the total of each kind, from column 3 on.
             const Kind kinds[] = {Kind::SetWeight, Kind::Reps, Kind::Distance, Kind::Duration};
             for (int k = 0; k < 4; ++k) {
                 const int c = 3 + 3 * k;
                 if (!ibIn(kinds[k], s.columnDouble(c)) || !ibIn(kinds[k], s.columnDouble(c + 1)) ||
                     !ibTotalIn(kinds[k], s.columnDouble(c + 2)))
                     return true;
             }
             return false;
         }},
        {"exlogset",
         "SELECT s.rowid, s.reps, s.weight * " + kg + ", s.dst * " + km + ", s.tm, " +
             ibTextIn({"s.reps", "s.weight", "s.dst", "s.tm"}) +
             " FROM exlogset s LEFT JOIN exlog m ON m.dt = s.dt AND m.movenum = s.movenum",
         [](const SqlStatement& s) {
             return s.columnInt(5) != 0 || !ibIn(Kind::Reps, s.columnDouble(1)) ||
                    !ibIn(Kind::SetWeight, s.columnDouble(2)) ||
                    !ibIn(Kind::Distance, s.columnDouble(3)) ||
                    !ibIn(Kind::Duration, s.columnDouble(4));
         }},
    };
}

// A session's figures, from column 1 on; then its key, then whether each figure is text.
constexpr const char* kIbSessionFigures[] = {"tmstart", "tmend", "ttltm", "ttlcal"};

// Whether a session's figure may stay: a number, and 0 (no value) or within its range. A start
// or an end lies within a session's longest time of the session's key (its day and hour).
bool ibSessionFigureIn(const SqlStatement& s, int figure) {
    const int column = 1 + figure;
    if (s.columnInt(6 + figure) != 0) return false;
    const double v = s.columnDouble(column);
    if (v == 0) return true;
    const PlausibleRange session = PlausibleRange::of(Kind::Duration);
    switch (figure) {
        case 0:
        case 1:
            return PlausibleRange{-session.max, session.max, Kind::Duration}.contains(
                v - s.columnDouble(5));
        case 2:
            return session.contains(v);
        default:
            return PlausibleRange{0, PlausibleRange::maxCalories(session.max),
                                  Kind::CaloriesPerHour}
                .contains(v);
    }
}

// Leaves out the session figures outside their ranges; the number left out. The store reckons
// them again from the moves whenever it writes the session.
int ibClearSessionFigures(sqlite3* db) {
    std::vector<std::pair<std::int64_t, int>> refused;
    SqlStatement rows(db, "SELECT rowid, tmstart, tmend, ttltm, ttlcal, dt, " +
                              ibTextIn({"tmstart"}) + ", " + ibTextIn({"tmend"}) + ", " +
                              ibTextIn({"ttltm"}) + ", " + ibTextIn({"ttlcal"}) + " FROM wklog");
    if (!rows.prepared()) return -1;
    while (rows.step())
        for (int f = 0; f < 4; ++f)
            if (!ibSessionFigureIn(rows, f)) refused.emplace_back(rows.columnInt64(0), f);
    for (const auto& [rowid, figure] : refused) {
        SqlStatement clear(db, std::string("UPDATE wklog SET ") + kIbSessionFigures[figure] +
                                   " = 0 WHERE rowid = ?");
        clear.bindInt64(1, rowid);
        if (!clear.execute()) return -1;
    }
    return static_cast<int>(refused.size());
}

// Removes a row and, for a move, its sets; the number of rows removed.
int ibRemove(sqlite3* db, const IbRule& rule, std::int64_t rowid) {
    int removed = 0;
    if (std::string(rule.table) == "exlog") {
        SqlStatement sets(db,
                          "DELETE FROM exlogset WHERE EXISTS (SELECT 1 FROM exlog m WHERE m.rowid "
                          "= ? AND m.dt = exlogset.dt AND m.movenum = exlogset.movenum)");
        sets.bindInt64(1, rowid);
        if (!sets.execute()) return -1;
        removed += sqlite3_changes(db);
    }
    SqlStatement row(db, std::string("DELETE FROM ") + rule.table + " WHERE rowid = ?");
    row.bindInt64(1, rowid);
    if (!row.execute()) return -1;
    return removed + sqlite3_changes(db);
}

}  // namespace

std::optional<int> UserDbImportBounds::removeImplausible(const std::filesystem::path& database) {
    SqlConnection db;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec) ||
        !db.open(database.string(), SQLITE_OPEN_READWRITE))
        return std::nullopt;
    SqlTransaction transaction(db.get());
    int removed = 0;
    for (const IbRule& rule : ibRules()) {
        std::vector<std::int64_t> refused;
        SqlStatement rows(db.get(), rule.query);
        if (!rows.prepared()) return std::nullopt;
        while (rows.step())
            if (rule.refused(rows)) refused.push_back(rows.columnInt64(0));
        for (const std::int64_t rowid : refused) {
            const int gone = ibRemove(db.get(), rule, rowid);
            if (gone < 0) return std::nullopt;
            removed += gone;
        }
    }
    const int cleared = ibClearSessionFigures(db.get());
    if (cleared < 0) return std::nullopt;
    removed += cleared;
    if (!transaction.commit()) return std::nullopt;
    if (removed > 0)
        fnd::logMessage("A database from elsewhere: " + std::to_string(removed) +
                        " value(s) outside the plausible ranges left out");
    return removed;
}
