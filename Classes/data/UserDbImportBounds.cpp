#include "Classes/data/UserDbImportBounds.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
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

// What becomes of a row: kept, removed, or (a move) kept with its totals worked out again from
// its sets.
enum class IbVerdict { Keep, Remove, Reckon };

IbVerdict ibRemoveIf(bool refused) {
    return refused ? IbVerdict::Remove : IbVerdict::Keep;
}

// One table's rows: the query gives the rowid first, and `verdict` judges the rest.
struct IbRule {
    const char* table;
    std::string query;
    std::function<IbVerdict(const SqlStatement&)> verdict;
};

// The sets first: a move's totals are judged by the sets it keeps.
std::vector<IbRule> ibRules() {
    const std::string kg = kIbKg, km = kIbKm;
    return {
        {"msr", "SELECT rowid, idn, val, " + ibTextIn({"val"}) + " FROM msr",
         [](const SqlStatement& s) {
             return ibRemoveIf(s.columnInt(3) != 0 ||
                               !PlausibleRange::msrStorable(s.columnInt(1), s.columnDouble(2)));
         }},
        {"msrgoal",
         "SELECT rowid, msr, startval, shortval, longval, " +
             ibTextIn({"startval", "shortval", "longval"}) + " FROM msrgoal",
         [](const SqlStatement& s) {
             const int idn = s.columnInt(1);
             return ibRemoveIf(s.columnInt(5) != 0 ||
                               !PlausibleRange::msrStorable(idn, s.columnDouble(2)) ||
                               !PlausibleRange::msrStorable(idn, s.columnDouble(3)) ||
                               !PlausibleRange::msrStorable(idn, s.columnDouble(4)));
         }},
        {"exlogset",
         "SELECT s.rowid, s.reps, s.weight * " + kg + ", s.dst * " + km + ", s.tm, " +
             ibTextIn({"s.reps", "s.weight", "s.dst", "s.tm"}) +
             " FROM exlogset s LEFT JOIN exlog m ON m.dt = s.dt AND m.movenum = s.movenum",
         [](const SqlStatement& s) {
             return ibRemoveIf(s.columnInt(5) != 0 || !ibIn(Kind::Reps, s.columnDouble(1)) ||
                               !ibIn(Kind::SetWeight, s.columnDouble(2)) ||
                               !ibIn(Kind::Distance, s.columnDouble(3)) ||
                               !ibIn(Kind::Duration, s.columnDouble(4)));
         }},
        // A move's maximums are its own; its least, largest and total values add up its sets,
        // so a move with sets left has them worked out again, and only one without loses them.
        {"exlog",
         "SELECT m.rowid, m.orm, m.ormact, " + ibTextIn({"m.orm", "m.ormact"}) +
             ", m.minwgt, m.maxwgt, m.ttlwgt, m.minrep, m.maxrep, m.ttlrep, m.mindst * " + km +
             ", m.maxdst * " + km + ", m.ttldst * " + km + ", m.mintm, m.maxtm, m.ttltm, " +
             ibTextIn({"m.minwgt", "m.maxwgt", "m.ttlwgt", "m.minrep", "m.maxrep", "m.ttlrep",
                       "m.mindst", "m.maxdst", "m.ttldst", "m.mintm", "m.maxtm", "m.ttltm"}) +
             ", EXISTS (SELECT 1 FROM exlogset s WHERE s.dt = m.dt AND s.movenum = m.movenum) "
             "FROM exlog m",
         [](const SqlStatement& s) {
             if (s.columnInt(3) != 0 || !ibIn(Kind::SetWeight, s.columnDouble(1)) ||
                 !ibIn(Kind::SetWeight, s.columnDouble(2)))
                 return IbVerdict::Remove;
             // The least, the largest and the total of each kind, from column 4 on.
             const Kind kinds[] = {Kind::SetWeight, Kind::Reps, Kind::Distance, Kind::Duration};
             bool in = s.columnInt(16) == 0;
             for (int k = 0; k < 4 && in; ++k) {
                 const int c = 4 + 3 * k;
                 in = ibIn(kinds[k], s.columnDouble(c)) && ibIn(kinds[k], s.columnDouble(c + 1)) &&
                      ibTotalIn(kinds[k], s.columnDouble(c + 2));
             }
             if (in) return IbVerdict::Keep;
             return s.columnInt(17) != 0 ? IbVerdict::Reckon : IbVerdict::Remove;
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

// The stored keys of the sessions whose rows were left out or whose figures were cleared.
using IbSessions = std::set<std::int64_t>;

// Leaves out the session figures outside their ranges; the number left out.
int ibClearSessionFigures(sqlite3* db, IbSessions& touched) {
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
        SqlStatement key(db, "SELECT dt FROM wklog WHERE rowid = ?");
        key.bindInt64(1, rowid);
        if (key.step()) touched.insert(key.columnInt64(0));
    }
    return static_cast<int>(refused.size());
}

// The sessions that lost every move they had are left out, but for one that keeps a note or a
// recording of the person's; the number left out, or -1 when a write failed. A session left out
// is not reckoned.
int ibRemoveEmptiedSessions(sqlite3* db, const IbSessions& lostMoves, IbSessions& touched) {
    int removed = 0;
    for (const std::int64_t stored : lostMoves) {
        SqlStatement session(db,
                             "DELETE FROM wklog WHERE dt = ?1 AND NOT EXISTS (SELECT 1 FROM exlog "
                             "WHERE dt = ?1) AND ifnull(length(rem), 0) = 0 AND "
                             "ifnull(length(hr), 0) = 0 AND ifnull(length(gps), 0) = 0");
        session.bindInt64(1, stored);
        if (!session.execute()) return -1;
        if (sqlite3_changes(db) == 0) continue;
        ++removed;
        touched.erase(stored);
    }
    return removed;
}

// A body value the sessions are reckoned with: its measurement and stored date.
using IbBodyValues = std::vector<std::pair<int, double>>;

// The sessions that may read one of the body values left out: they read another now.
IbSessions ibReaders(KVModel& model, const IbBodyValues& gone) {
    IbSessions readers;
    for (const auto& [idn, stored] : gone) {
        const TimeRange reach = model.measurements().msrBodyDataReach(idn, fromDbTime(stored));
        SqlStatement keys(model.db(), "SELECT dt FROM wklog WHERE dt>=? AND dt<=?");
        keys.bindAll(reach.from != 0 ? sqlWhole(toDbTime(reach.from)) : INT64_MIN,
                     reach.to != 0 ? sqlWhole(toDbTime(reach.to)) : INT64_MAX);
        while (keys.step()) readers.insert(keys.columnInt64(0));
    }
    return readers;
}

// A move's or a set's session is touched; a body value is kept for ibTouchReaders.
void ibTouch(sqlite3* db, const IbRule& rule, std::int64_t rowid, IbSessions& touched,
             IbBodyValues* bodyValues = nullptr) {
    const std::string table = rule.table;
    if (table == "msr" && bodyValues) {
        SqlStatement value(db, "SELECT idn, dt FROM msr WHERE rowid = ?");
        value.bindInt64(1, rowid);
        if (value.step() && SessionReckoning::readsMeasurement(value.columnInt(0)))
            bodyValues->emplace_back(value.columnInt(0), value.columnDouble(1));
        return;
    }
    if (table != "exlog" && table != "exlogset") return;
    SqlStatement key(db, "SELECT dt FROM " + table + " WHERE rowid = ?");
    key.bindInt64(1, rowid);
    if (key.step()) touched.insert(key.columnInt64(0));
}

// Removes a row and, for a move, its sets; the number of rows removed.
int ibRemove(sqlite3* db, const IbRule& rule, std::int64_t rowid, IbSessions& touched,
             IbBodyValues& bodyValues) {
    int removed = 0;
    ibTouch(db, rule, rowid, touched, &bodyValues);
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

// Each touched session's moves get their totals, least and largest values again from the sets
// kept, and the session is marked for the reckoning of its figures, which takes the profile of
// the file it becomes (KVModel reckons the marked sessions when it opens it). False when a write
// failed.
// The sessions that read a body value left out (`readers`) are marked too; their moves stand.
bool ibReckon(KVModel& model, const IbSessions& touched, IbSessions readers) {
    // Marks the file brought itself are none of this program's: only these are reckoned.
    if (touched.empty() && readers.empty())
        return model.sqlExecStatement(std::string("DELETE FROM dbprops WHERE name = '") +
                                      UserDbImportBounds::kSessionsToReckon + "'");
    for (const std::int64_t stored : touched)
        model.maximums().recalcMinMaxExStatsFromDate(
            fromDbTime(static_cast<fnd::AbsTime>(stored)),
            fromDbTime(static_cast<fnd::AbsTime>(stored + 1)));
    readers.insert(touched.begin(), touched.end());
    std::string marked;
    for (const std::int64_t stored : readers)
        marked += (marked.empty() ? "" : " ") + std::to_string(stored);
    return model.dbProp(UserDbImportBounds::kSessionsToReckon, marked);
}

}  // namespace

std::optional<UserDbImportBounds::LeftOut> UserDbImportBounds::removeImplausible(
    const std::filesystem::path& database) {
    // The stores of the file, so that what is left is reckoned as they write it.
    KVModel model(0, nullptr, "", fnd::Bundle::main().resourcePath().string());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec) || !model.switchToDb(database.string()))
        return std::nullopt;
    sqlite3* db = model.db();
    SqlTransaction transaction(db);
    LeftOut out;
    int& removed = out.values;
    // The sessions that lost a move.
    IbSessions touched, lostMoves;
    IbBodyValues bodyValues;
    for (const IbRule& rule : ibRules()) {
        const bool moves = std::string(rule.table) == "exlog";
        std::vector<std::int64_t> refused;
        SqlStatement rows(db, rule.query);
        if (!rows.prepared()) return std::nullopt;
        while (rows.step()) {
            const IbVerdict verdict = rule.verdict(rows);
            if (verdict == IbVerdict::Remove) refused.push_back(rows.columnInt64(0));
            // Worked out again below, as the move's session is; nothing is left out.
            if (verdict == IbVerdict::Reckon) ibTouch(db, rule, rows.columnInt64(0), touched);
        }
        for (const std::int64_t rowid : refused) {
            if (moves) ibTouch(db, rule, rowid, lostMoves);
            const int gone = ibRemove(db, rule, rowid, touched, bodyValues);
            if (gone < 0) return std::nullopt;
            removed += gone;
            if (moves) ++out.moves;
        }
    }
    const int cleared = ibClearSessionFigures(db, touched);
    if (cleared < 0) return std::nullopt;
    removed += cleared;
    out.sessions = ibRemoveEmptiedSessions(db, lostMoves, touched);
    if (out.sessions < 0) return std::nullopt;
    if (!ibReckon(model, touched, ibReaders(model, bodyValues)) || !transaction.commit())
        return std::nullopt;
    if (removed > 0)
        fnd::logMessage("A database from elsewhere: " + std::to_string(removed) +
                        " value(s) outside the plausible ranges left out, " +
                        std::to_string(out.moves) + " move(s) among them; " +
                        std::to_string(out.sessions) + " session(s) left without a move");
    return out;
}

std::string UserDbImportBounds::leftOutText(const LeftOut& leftOut) {
    if (leftOut.values <= 0) return "";
    const auto count = [](const char* key, int n) {
        return formatText(fnd::Bundle::main().localizedString(key), {std::to_string(n)});
    };
    std::string text = count("rcvImplausible", leftOut.values);
    if (leftOut.moves > 0) text += " " + count("rcvImplausibleMoves", leftOut.moves);
    if (leftOut.sessions > 0) text += " " + count("rcvImplausibleSessions", leftOut.sessions);
    return text;
}
