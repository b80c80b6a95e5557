/*
 * Loads, saves and deletes routines, each a tree of days, moves and sets kept in workout, wday,
 * wmove and wset, or in the edt_ tables of the same names when the temporary flag is set. Reading
 * goes top down: days, then moves placed in them, then exercises, then sets. Rows are tied
 * together by position numbers starting at 1, so days and moves must be in place before what
 * belongs to them. wkLoadForIds fills the shared headers, while wkByIdn builds a separate copy.
 * Writing turns objects into field lists whose order must match the column lists.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseRow.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/SaturatingInt.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Clock.h"

RoutineStore::RoutineStore(UserDb& db, ExerciseStore& exercises, FavouriteStore& favourites,
                           WorkoutList& wkHeaders)
    : userDb_(db),
      db_(db.connection()),
      exercises_(exercises),
      favourites_(favourites),
      wkHeaders_(wkHeaders) {}

namespace {

SqlValue num(double value) {
    return sqlReal(value);
}

// The order must match wkMoveFields and the column numbers in wkMovesReadFromStatement. The
// queries put wk, daynum and num in front, so ex is column 3 and rem is column 21.
constexpr const char* kMoveColumns =
    "ex, supset, supsetopt, color, ttlwgt, ttlrep, ttldst, ttltm, tmstart, tmend, ttlcal, "
    "caltype, flags, hravg, hrmax, angle, dstunit, wgtunit, rem";
// The order must match wkSetFields and wkSetsReadFromStatement, where settype is column 3 and note
// is column 16.
constexpr const char* kSetColumns =
    "settype, color, reps, weight, rest, dst, tm, cal, caltype, flags, hravg, hrmax, angle, note";
// The counts must equal the number of names listed above. They size the insert rows: a move row
// has 19 + 4 = 23 values, with wk, daynum, num and dt added.
constexpr int kMoveColumnCount = 19;
// A set row has 14 + 4 = 18 values, with wk, daynum, movenum and setnum added.
constexpr int kSetColumnCount = 14;

// The routine being filled by a row reader; the one found last is kept while rows repeat it.
class RoutineFinder {
  public:
    // Only a reference is kept, so the list must outlive the finder and should not change while
    // rows are read.
    explicit RoutineFinder(const std::vector<Workout*>& wks) : wks_(wks) {}

    // The queries return the rows of one routine together, so the list is searched about once per
    // routine and not once per row. An unknown id gives null and is searched for again on the next
    // row.
    Workout* find(int idn) {
        if (current_ && current_->idn == idn) return current_;
        auto found =
            std::find_if(wks_.begin(), wks_.end(), [&](Workout* w) { return w->idn == idn; });
        current_ = found == wks_.end() ? nullptr : *found;
        return current_;
    }

    // The day at number `daynum`, or null when the rows do not match the days loaded.
    CDay* day(int wkIdn, int daynum) {
        Workout* wk = find(wkIdn);
        // The day number is used as a position, so days must already be loaded and be numbered 1,
        // 2, 3 without gaps. Number 4 in a routine of three days gives null, and the readers skip
        // that row.
        if (!wk || daynum < 1 || daynum > static_cast<int>(wk->days.size())) {
            return nullptr;
        }
        return (wk->days)[static_cast<size_t>(daynum - 1)].get();
    }

  private:
    const std::vector<Workout*>& wks_;
    Workout* current_ = nullptr;
};

// `first` is the column of color: 0 in wkLoadBody, 1 in wkLoadForIds, where wk comes before it.
// Mind the names: column descr goes to title, and column rem goes to descr. wkDayFields writes
// them the same way round.
void readDay(CDay& day, const SqlStatement& row, int first) {
    day.color = row.columnInt(first);
    day.title = row.columnText(first + 1);
    day.uid = row.columnInt(first + 2);
    day.metCode = row.columnInt(first + 3);
    day.descr = row.columnText(first + 4);
}

}  // namespace

std::int64_t RoutineStore::storedTime(fnd::AbsTime t) {
    return sqlWhole(toDbTime(t));
}

// Pairs column names with values in the order of kMoveColumns; the INSERT uses only the values, so
// a swapped pair would land in the wrong column. A move without an exercise stores 0, which the
// reader turns back into null.
RoutineStore::SqlFields RoutineStore::wkMoveFields(const WMove& move) {
    return {{"ex", std::int64_t{move.ex ? move.ex->getIdn() : 0}},
            {"supset", std::int64_t{move.supset}},
            {"supsetopt", std::int64_t{move.supsetOpt}},
            {"color", std::int64_t{move.color}},
            {"ttlwgt", num(move.ttlwgt)},
            {"ttlrep", std::int64_t{move.ttlrep}},
            {"ttldst", num(move.ttldst)},
            {"ttltm", num(move.ttltm)},
            {"tmstart", storedTime(move.tmStart)},
            {"tmend", storedTime(move.tmEnd)},
            {"ttlcal", num(move.ttlcal)},
            {"caltype", std::int64_t{move.caltype}},
            {"flags", std::int64_t{int(move.hrauto) + 2 * int(move.dstauto)}},
            {"hravg", std::int64_t{move.hrAvg}},
            {"hrmax", std::int64_t{move.hrMax}},
            {"angle", num(move.angle)},
            {"dstunit", std::int64_t{move.dstunit}},
            {"wgtunit", std::int64_t{move.wgtunit}},
            {"rem", move.descr}};
}

// Must keep the order of kSetColumns, for the same reason as in wkMoveFields. The flags value
// packs two booleans: hrauto adds 1 and dstauto adds 2, so both together give 3.
RoutineStore::SqlFields RoutineStore::wkSetFields(const WSet& set) {
    return {{"settype", std::int64_t{set.settype}},
            {"color", std::int64_t{set.color}},
            {"reps", num(set.reps)},
            {"weight", num(set.weight)},
            {"rest", std::int64_t{set.rest}},
            {"dst", num(set.dst)},
            {"tm", num(set.tm)},
            {"cal", num(set.cal)},
            {"caltype", std::int64_t{set.caltype}},
            {"flags", std::int64_t{int(set.hrauto) + 2 * int(set.dstauto)}},
            {"hravg", std::int64_t{set.hrAvg}},
            {"hrmax", std::int64_t{set.hrMax}},
            {"angle", num(set.angle)},
            {"note", set.note}};
}

// Follows the column order of the wday INSERT in wkSaveDaysFromInd, where wk and num come before
// these five and dt after them.
RoutineStore::SqlFields RoutineStore::wkDayFields(const CDay& day) {
    return {{"color", std::int64_t{day.color}},
            {"descr", day.title},
            {"uid", std::int64_t{day.uid}},
            {"metcode", std::int64_t{day.metCode}},
            {"rem", day.descr}};
}

// Drops the names and keeps the order, so the result fits only a statement that lists its columns
// in that same order.
std::vector<SqlValue> RoutineStore::sqlValues(const SqlFields& fields) {
    std::vector<SqlValue> values;
    values.reserve(fields.size());
    for (const auto& field : fields) values.push_back(field.second);
    return values;
}

// Gives text such as "color=?, descr=?" for an UPDATE. The values from sqlValues for the same
// fields must be bound in the same order; an empty list gives empty text.
std::string RoutineStore::sqlAssignments(const SqlFields& fields) {
    std::string text;
    for (const auto& field : fields) {
        if (!text.empty()) text += ", ";
        text += field.first;
        text += "=?";
    }
    return text;
}

// ---- Reading

void RoutineStore::wkMovesReadFromStatement(SqlStatement& statement,
                                            const std::vector<Workout*>& wks) {
    // Expects the days to be loaded and the columns to be wk, daynum, num and then kMoveColumns.
    // Moves are added in row order, so the query has to sort by num.
    RoutineFinder finder(wks);
    while (statement.step()) {
        CDay* day = finder.day(statement.columnInt(0), statement.columnInt(1));
        if (!day) continue;
        int exIdn = statement.columnInt(3);
        std::shared_ptr<KVEx> ex;
        if (exIdn != 0) {
            // The placeholder carries only the id until wkLoadExercises swaps in the full
            // exercise. If no exercise row has that id, the placeholder stays, so the move still
            // saves the same id.
            auto placeholder = std::make_shared<Exercise>();
            placeholder->idn = exIdn;
            ex = placeholder;
        }
        WMove& move = *day->addNewMoveWithExercise(ex);
        move.num = statement.columnInt(2);
        move.supset = statement.columnInt(4);
        move.supsetOpt = statement.columnInt(5);
        move.color = statement.columnInt(6);
        move.ttlwgt = statement.columnDouble(7);
        // Read as a double and cut to a whole number, so 12.7 becomes 12. A plain cast of a value
        // outside the int range would be undefined, hence saturatingInt.
        move.ttlrep = saturatingInt(std::trunc(statement.columnDouble(8)));
        move.ttldst = statement.columnDouble(9);
        move.ttltm = statement.columnDouble(10);
        move.tmStart = fromDbTime(statement.columnDouble(11));
        move.tmEnd = fromDbTime(statement.columnDouble(12));
        move.ttlcal = statement.columnDouble(13);
        move.caltype = statement.columnInt(14);
        // Undoes the packing in wkMoveFields: 2 means dstauto alone, 3 means both.
        int flags = statement.columnInt(15);
        move.hrauto = (flags & 1) != 0;
        move.dstauto = (flags & 2) != 0;
        move.hrAvg = statement.columnInt(16);
        move.hrMax = statement.columnInt(17);
        move.angle = statement.columnDouble(18);
        move.dstunit = statement.columnInt(19);
        move.wgtunit = statement.columnInt(20);
        move.descr = statement.columnText(21);
    }
}

void RoutineStore::wkSetsReadFromStatement(SqlStatement& statement,
                                           const std::vector<Workout*>& wks) {
    // Must run after wkMovesReadFromStatement on the same routines, because sets are attached to
    // the moves it made. Sets with no matching day or move are skipped.
    RoutineFinder finder(wks);
    while (statement.step()) {
        CDay* day = finder.day(statement.columnInt(0), statement.columnInt(1));
        if (!day || !day->moves) continue;
        int moveNum = statement.columnInt(2);
        // Moves are matched by their stored number and not by position, so a gap in the move
        // numbers does no harm here, unlike one in the day numbers.
        auto move = std::find_if(day->moves->begin(), day->moves->end(),
                                 [&](const auto& m) { return m->num == moveNum; });
        if (move == day->moves->end()) continue;
        auto set = std::make_shared<WSet>();
        set->settype = statement.columnInt(3);
        set->color = statement.columnInt(4);
        set->reps = statement.columnDouble(5);
        set->weight = statement.columnDouble(6);
        set->rest = statement.columnInt(7);
        set->dst = statement.columnDouble(8);
        set->tm = statement.columnDouble(9);
        set->cal = statement.columnDouble(10);
        set->caltype = statement.columnInt(11);
        int flags = statement.columnInt(12);
        set->hrauto = (flags & 1) != 0;
        set->dstauto = (flags & 2) != 0;
        set->hrAvg = statement.columnInt(13);
        set->hrMax = statement.columnInt(14);
        set->angle = statement.columnDouble(15);
        set->note = statement.columnText(16);
        // The list is created with the first set, so a move without stored sets keeps no list at
        // all; wkAppendSetRows checks for that.
        if (!(*move)->sets) {
            (*move)->sets.emplace();
            (*move)->sets->reserve(3);
        }
        (*move)->sets->push_back(std::move(set));
    }
}

// Swaps the placeholders for full exercises with one query for the routines given. Moves with the
// same exercise end up sharing one object, even across routines, so a change to it shows in each
// of them.
void RoutineStore::wkLoadExercises(const std::vector<Workout*>& wks, bool reportFailure) {
    std::vector<int> ids;
    for (Workout* wk : wks) {
        for (const auto& day : wk->days) {
            if (!day->moves) continue;
            for (const auto& move : *day->moves) {
                // Repeated ids may stay in the list, since IN still returns each matching row
                // once.
                if (move->ex) ids.push_back(move->ex->getIdn());
            }
        }
    }
    if (ids.empty()) return;
    SqlStatement statement(
        db_.get(),
        std::string("SELECT ") + kExerciseColumns + " FROM exercise WHERE id IN (" +
            sqlParameters(ids.size()) + ")",
        reportFailure ? SqlStatement::Report::PrepareFailure : SqlStatement::Report::Nothing);
    statement.bindList(sqlInts(ids));
    while (statement.step()) {
        std::shared_ptr<KVEx> ex = exerciseFromRow(statement, false);
        for (Workout* wk : wks) {
            for (const auto& day : wk->days) {
                if (!day->moves) continue;
                for (const auto& move : *day->moves) {
                    if (move->ex && move->ex->getIdn() == ex->getIdn()) move->ex = ex;
                }
            }
        }
    }
}

// Days are appended, so wk must arrive with none; otherwise the day numbers of the moves and sets
// would point at the old days. `temp` reads from the edt_ tables.
void RoutineStore::wkLoadBody(Workout& wk, bool temp) {
    std::string p = temp ? "edt_" : "";
    {
        SqlStatement statement(db_.get(), "SELECT color, descr, uid, metcode, rem FROM " + p +
                                              "wday WHERE wk=? ORDER BY num");
        statement.bindInt(1, wk.idn);
        while (statement.step()) {
            auto day = std::make_shared<CDay>(&wk);
            readDay(*day, statement, 0);
            wk.days.push_back(std::move(day));
        }
    }
    std::vector<Workout*> wks{&wk};
    {
        SqlStatement statement(db_.get(), std::string("SELECT wk, daynum, num, ") + kMoveColumns +
                                              " FROM " + p +
                                              "wmove WHERE wk=? ORDER BY daynum, num");
        statement.bindInt(1, wk.idn);
        wkMovesReadFromStatement(statement, wks);
    }
    // Has to follow the moves, because it collects the ids from their placeholders. The sets after
    // it do not depend on it.
    wkLoadExercises(wks, true);
    SqlStatement statement(db_.get(), std::string("SELECT wk, daynum, movenum, ") + kSetColumns +
                                          " FROM " + p +
                                          "wset WHERE wk=? ORDER BY daynum, movenum, setnum");
    statement.bindInt(1, wk.idn);
    wkSetsReadFromStatement(statement, wks);
}

// Fills the cached headers in place, so holders of those headers see the days too. Ids without a
// cached header and routines with days are passed over: for ids 5, 5 and 9 with 9 already loaded,
// only 5 is read.
void RoutineStore::wkLoadForIds(const std::vector<int>& ids) {
    std::vector<Workout*> wks;
    std::vector<int> loading;
    for (int id : ids) {
        std::shared_ptr<Workout> hdr = wkHdrByIdn(id);
        if (!hdr || !hdr->days.empty()) continue;
        // Days are filled in further down, so the test above does not catch an id that appears
        // twice in the list.
        if (std::find(wks.begin(), wks.end(), hdr.get()) != wks.end()) continue;
        wks.push_back(hdr.get());
        loading.push_back(id);
    }
    if (wks.empty()) return;
    const std::vector<SqlValue> loadingIds = sqlInts(loading);
    const std::string list = sqlParameters(loadingIds.size());
    {
        // Sorting by wk keeps each routine's rows together for the finder, and sorting by num puts
        // each day at the position that its moves and sets refer to.
        SqlStatement statement(db_.get(),
                               "SELECT wk, color, descr, uid, metcode, rem FROM wday "
                               "WHERE wk IN (" +
                                   list + ") ORDER BY wk, num");
        statement.bindList(loadingIds);
        RoutineFinder finder(wks);
        while (statement.step()) {
            Workout* wk = finder.find(statement.columnInt(0));
            if (!wk) continue;
            auto day = std::make_shared<CDay>(wk);
            readDay(*day, statement, 1);
            wk->days.push_back(std::move(day));
        }
    }
    {
        SqlStatement statement(db_.get(), std::string("SELECT wk, daynum, num, ") + kMoveColumns +
                                              " FROM wmove WHERE wk IN (" + list +
                                              ") ORDER BY wk, daynum, num");
        statement.bindList(loadingIds);
        wkMovesReadFromStatement(statement, wks);
    }
    wkLoadExercises(wks, false);
    SqlStatement statement(db_.get(), std::string("SELECT wk, daynum, movenum, ") + kSetColumns +
                                          " FROM wset WHERE wk IN (" + list +
                                          ") ORDER BY wk, daynum, movenum, setnum");
    statement.bindList(loadingIds);
    wkSetsReadFromStatement(statement, wks);
}

// Returns a new object that the caller can change without touching the cached header. Days, moves
// and sets are read from the database, even when the header has them loaded. Null means that
// neither the cache nor the table knows the id.
std::shared_ptr<Workout> RoutineStore::wkByIdn(int idn) {
    std::shared_ptr<Workout> hdr = wkHdrByIdn(idn);
    if (!hdr) {
        // Covers a routine that is in the table but not among the cached headers.
        SqlStatement statement(
            db_.get(), std::string("SELECT ") + kWkHeaderColumns + " FROM workout WHERE id=?");
        statement.bindInt(1, idn);
        if (!statement.step()) return nullptr;
        hdr = std::make_shared<Workout>();
        wkHdrReadFromStatement(*hdr, statement);
    }
    // Copied field by field, which leaves the header's loaded days and tmLast behind. A new header
    // column has to be added here as well, or the copy would lose it on the next save.
    auto wk = std::make_shared<Workout>();
    wk->idn = hdr->idn;
    wk->uid = hdr->uid;
    wk->name = hdr->name;
    wk->split = hdr->split;
    wk->ordno = hdr->ordno;
    wk->equip = hdr->equip;
    wk->dif = hdr->dif;
    wk->price = hdr->price;
    wk->perfSchedType = hdr->perfSchedType;
    wk->wtTrainType = hdr->wtTrainType;
    wk->wtSets = hdr->wtSets;
    wk->wtRepsFrom = hdr->wtRepsFrom;
    wk->wtRepsTo = hdr->wtRepsTo;
    wkLoadBody(*wk, false);
    favourites_.wkLoadFavs(*wk);
    return wk;
}

// Asks the table and not the cache, and returns a new header without days on each call. Changing
// it does not affect the cached one.
std::shared_ptr<Workout> RoutineStore::wkHdrByUid(int uid) {
    SqlStatement statement(db_.get(),
                           std::string("SELECT ") + kWkHeaderColumns + " FROM workout WHERE uid=?");
    statement.bindInt(1, uid);
    if (!statement.step()) return nullptr;
    auto hdr = std::make_shared<Workout>();
    wkHdrReadFromStatement(*hdr, statement);
    return hdr;
}

// Gives 0 when no stored day has this uid.
int RoutineStore::wkIdnByDayUid(int uid) {
    return userDb_.queryInt("SELECT wk FROM wday WHERE uid=?", 0, uid);
}

// Looks in the loaded headers first, so days not yet saved are found, and asks the database once
// for the remaining uids. Ids found in memory come first in the result.
std::vector<int> RoutineStore::wkIdsForDaysUids(const std::vector<int>& uids) {
    std::vector<int> ids;
    std::vector<int> notFound;
    for (int uid : uids) {
        bool found = false;
        for (const auto& hdr : wkHeaders_) {
            if (hdr->days.empty()) continue;
            bool owns = std::any_of(hdr->days.begin(), hdr->days.end(),
                                    [&](const auto& day) { return day->uid == uid; });
            if (!owns) continue;
            found = true;
            if (std::find(ids.begin(), ids.end(), hdr->idn) == ids.end()) ids.push_back(hdr->idn);
        }
        // The day may belong to a routine whose days are not loaded, which only the table can
        // tell.
        if (!found) notFound.push_back(uid);
    }
    if (notFound.empty()) return ids;
    SqlStatement statement(db_.get(), "SELECT DISTINCT wk FROM wday WHERE uid IN (" +
                                          sqlParameters(notFound.size()) + ")");
    statement.bindList(sqlInts(notFound));
    while (statement.step()) ids.push_back(statement.columnInt(0));
    return ids;
}

// The id is one below the smallest and always negative, which marks a custom routine: a smallest
// id of 12 or an empty table gives -1, and -4 gives -5. Nothing is reserved, so a second call
// before the insert gives the same number.
int RoutineStore::wkNewCustIdn() {
    int smallest = userDb_.sqlInt("SELECT MIN(id) FROM workout", 0);
    return std::min(smallest, 0) - 1;
}

// ---- Writing

bool RoutineStore::wkSave(Workout& wk, bool tmp) {
    // Only inserts: rows already stored under this id are not removed, so saving again needs a
    // wkDelete first. The cached headers are not touched either.
    SqlTransaction transaction(db_.get());
    std::string p = tmp ? "edt_" : "";
    std::vector<SqlValue> values = sqlValues(wkHeaderFields(wk));
    // kWkHeaderColumns starts with id, which wkHeaderFields leaves out; putting it in front makes
    // the 13 values line up with the 13 columns.
    values.insert(values.begin(), std::int64_t{wk.idn});
    if (!userDb_.execList("INSERT INTO " + p + "workout (" + kWkHeaderColumns + ") VALUES (" +
                              sqlParameters(values.size()) + ")",
                          values)) {
        return false;
    }
    // A routine without days gives -1, which wkSaveDaysFromInd treats as nothing to do and reports
    // as success.
    int last = static_cast<int>(wk.days.size()) - 1;
    if (!wkSaveDaysFromInd(wk, tmp, 0, last)) return false;
    return transaction.commit();
}

// Holds the columns of kWkHeaderColumns after id, in the same order, because wkSave relies on
// position.
RoutineStore::SqlFields RoutineStore::wkHeaderFields(const Workout& wk) {
    return {{"uid", std::int64_t{wk.uid}},
            {"name", wk.name},
            {"split", std::int64_t{wk.split}},
            {"ordno", std::int64_t{wk.ordno}},
            {"equip", std::int64_t{wk.equip}},
            {"diff", std::int64_t{wk.dif}},
            {"price", std::int64_t{wk.price}},
            {"pstype", std::int64_t{wk.perfSchedType}},
            {"wtype", std::int64_t{wk.wtTrainType}},
            {"wtsets", std::int64_t{wk.wtSets}},
            {"wtrepsfrom", std::int64_t{wk.wtRepsFrom}},
            {"wtrepsto", std::int64_t{wk.wtRepsTo}}};
}

// Both indexes count from 0 and are included: 1 to 2 writes the second and third day. The caller
// keeps toInd below the number of days. Existing rows for those days are not removed.
bool RoutineStore::wkSaveDaysFromInd(Workout& wk, bool tmp, int fromInd, int toInd) {
    if (toInd < 0 || fromInd > toInd) return true;
    SqlTransaction transaction(db_.get());
    const std::int64_t now = storedTime(fnd::clock().now());
    std::string p = tmp ? "edt_" : "";
    SqlBulkInsert rows(
        db_, "INSERT INTO " + p + "wday (wk, num, color, descr, uid, metcode, rem, dt)", 8);
    for (int d = fromInd; d <= toInd; ++d) {
        const CDay& day = *(wk.days)[static_cast<size_t>(d)];
        // The stored number is the index plus one, which is what RoutineFinder::day turns back
        // into a position.
        std::vector<SqlValue> row{std::int64_t{wk.idn}, std::int64_t{d + 1}};
        for (SqlValue& value : sqlValues(wkDayFields(day))) row.push_back(std::move(value));
        // The time is the last of the eight values: wk, num, five day fields, dt.
        row.emplace_back(now);
        if (!rows.add(std::move(row))) return false;
    }
    if (!rows.finish()) return false;
    for (int d = fromInd; d <= toInd; ++d) {
        if (!wkInsertMovesForDayInd(wk, tmp, d, -1)) return false;
    }
    // Sets come after the moves because wkInsertMovesForDayInd gives each move its number, and the
    // set rows store that number as movenum.
    for (int d = fromInd; d <= toInd; ++d) {
        if (!wkInsertSetsForDayInd(wk, tmp, d)) return false;
    }
    return transaction.commit();
}

// A negative moveInd writes the whole day and any other value just that move: 2 writes the third
// move as number 3. A day without a move list counts as success. There is no transaction here, so
// callers that need several steps to hold together open one.
bool RoutineStore::wkInsertMovesForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    CDay& day = *(wk.days)[static_cast<size_t>(dayInd)];
    if (!day.moves) return true;
    size_t first = moveInd < 0 ? 0 : static_cast<size_t>(moveInd);
    size_t end = moveInd < 0 ? day.moves->size() : first + 1;
    const std::int64_t now = storedTime(fnd::clock().now());
    std::string p = tmp ? "edt_" : "";
    SqlBulkInsert rows(db_,
                       "INSERT INTO " + p + "wmove (wk, daynum, num, " + kMoveColumns + ", dt)",
                       kMoveColumnCount + 4);
    for (size_t i = first; i < end; ++i) {
        WMove& move = *(*day.moves)[i];
        // Numbers the move in memory by its position, also when the insert fails later. Without
        // this, its sets would be stored under an old number and attach to another move, or to
        // none, on reading.
        move.num = static_cast<int32_t>(i + 1);
        std::vector<SqlValue> row{std::int64_t{wk.idn}, std::int64_t{dayInd + 1},
                                  std::int64_t{move.num}};
        for (SqlValue& value : sqlValues(wkMoveFields(move))) row.push_back(std::move(value));
        row.emplace_back(now);
        if (!rows.add(std::move(row))) return false;
    }
    return rows.finish();
}

// Only builds rows and does not touch the database. It takes move.num as it stands, so the move
// must have been numbered by wkInsertMovesForDayInd before. Set numbers come from the position,
// starting at 1.
void RoutineStore::wkAppendSetRows(const Workout& wk, int dayInd, const WMove& move,
                                   std::vector<std::vector<SqlValue>>& rows) {
    if (!move.sets) return;
    for (size_t i = 0; i < move.sets->size(); ++i) {
        std::vector<SqlValue> row{std::int64_t{wk.idn}, std::int64_t{dayInd + 1},
                                  std::int64_t{move.num}, static_cast<std::int64_t>(i + 1)};
        for (SqlValue& value : sqlValues(wkSetFields(*(*move.sets)[i]))) {
            row.push_back(std::move(value));
        }
        rows.push_back(std::move(row));
    }
}

// Takes the rows by value so that each can be moved into the insert; callers hand theirs over with
// std::move.
bool RoutineStore::wkInsertSetRows(bool tmp, std::vector<std::vector<SqlValue>> rows) {
    std::string p = tmp ? "edt_" : "";
    SqlBulkInsert insert(
        db_, "INSERT INTO " + p + "wset (wk, daynum, movenum, setnum, " + kSetColumns + ")",
        kSetColumnCount + 4);
    for (auto& row : rows) {
        if (!insert.add(std::move(row))) return false;
    }
    return insert.finish();
}

// Writes the sets of a single move. The day must have a move list and moveInd must lie within it,
// because both are used directly.
bool RoutineStore::wkInsertSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    const CDay& day = *(wk.days)[static_cast<size_t>(dayInd)];
    std::vector<std::vector<SqlValue>> rows;
    wkAppendSetRows(wk, dayInd, *(*day.moves)[static_cast<size_t>(moveInd)], rows);
    return wkInsertSetRows(tmp, std::move(rows));
}

// Gathers the sets of the whole day first, so they go through one bulk insert and not one per
// move.
bool RoutineStore::wkInsertSetsForDayInd(Workout& wk, bool tmp, int dayInd) {
    const CDay& day = *(wk.days)[static_cast<size_t>(dayInd)];
    if (!day.moves) return true;
    std::vector<std::vector<SqlValue>> rows;
    for (const auto& move : *day.moves) wkAppendSetRows(wk, dayInd, *move, rows);
    return wkInsertSetRows(tmp, std::move(rows));
}

// One transaction spans both steps, because moves stored without their sets would read back as an
// incomplete day. The day row itself is not written here, and old rows are not removed.
bool RoutineStore::wkInsertMovesAndSetsForDayInd(Workout& wk, bool tmp, int dayInd) {
    const CDay& day = *(wk.days)[static_cast<size_t>(dayInd)];
    if (!day.moves || day.moves->empty()) return true;
    SqlTransaction transaction(db_.get());
    if (!wkInsertMovesForDayInd(wk, tmp, dayInd, -1)) return false;
    if (!wkInsertSetsForDayInd(wk, tmp, dayInd)) return false;
    return transaction.commit();
}

// Removes the routine's own rows by id, from the edt_ tables when tmp is set. Cached headers,
// favourites and the schedule are left alone; the overload taking a Workout handles those for a
// stored routine.
bool RoutineStore::wkDelete(int idn, bool tmp) {
    SqlTransaction transaction(db_.get());
    std::string p = tmp ? "edt_" : "";
    for (const char* table : {"wset", "wmove", "wday"}) {
        if (!userDb_.exec("DELETE FROM " + p + table + " WHERE wk=?", idn)) return false;
    }
    if (!userDb_.exec("DELETE FROM " + p + "workout WHERE id=?", idn)) return false;
    return transaction.commit();
}

// Deletes a stored routine with the links to it, then drops its cached header. On failure the
// cache stays as it was.
bool RoutineStore::wkDelete(const Workout& wk) {
    if (!wkDeleteRows(wk)) return false;
    // The cache follows the table only once the delete went through.
    for (size_t i = wkHeaders_.size(); i-- > 0;) {
        if (wkHeaders_[i]->idn == wk.idn) {
            wkHeaders_.erase(wkHeaders_.begin() + static_cast<long>(i));
            break;
        }
    }
    return true;
}

// Clears the favourite and schedule links together with the routine. Slots are found through
// wk.days, so wk should come with its days loaded; schUnlinkDeletedWkDays can clear slots without
// them. Logged sessions in wklog are kept.
bool RoutineStore::wkDeleteRows(const Workout& wk) {
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec("DELETE FROM wkfav WHERE wk=?", wk.idn)) return false;
    if (!userDb_.exec("DELETE FROM schwk WHERE wk=?", wk.idn)) return false;
    for (const auto& day : wk.days) {
        // Uid 0 marks both an unsaved day and an empty slot, so there is nothing to unlink.
        if (day->uid == 0) continue;
        // The day may sit in any of the four slots. A column name cannot be bound as a parameter,
        // so each column gets its own statement.
        for (const char* column : {"wduid1", "wduid2", "wduid3", "wduid4"}) {
            if (!userDb_.exec(
                    std::string("UPDATE schday SET ") + column + "=0 WHERE " + column + "=?",
                    day->uid)) {
                return false;
            }
        }
    }
    // wkDelete opens its own SqlTransaction inside this one; the commit that covers the links as
    // well is the one below.
    if (!wkDelete(wk.idn, false)) return false;
    return transaction.commit();
}
