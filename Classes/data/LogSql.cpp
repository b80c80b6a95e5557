/*
 * Translates logged moves and sets into statement texts and bound values for exlog and exlogset,
 * and reads sets and session headers back from rows. Texts come from the column arrays and values
 * from moveValues and setValues; the two are matched by position alone, so a column added, dropped
 * or moved must change in both, and for sets also in setFromRow and its select list. Inserts put
 * the key columns first, while updates bind them last, for the WHERE clause.
 */
#include <iterator>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"

namespace logsql {

namespace {

// Packs the two switches into one column: bit 0 for hrauto, bit 1 for dstauto, so both together
// give 3. setFromRow takes them apart with the same masks.
int flagsOf(bool hrauto, bool dstauto) {
    return (hrauto ? 1 : 0) + (dstauto ? 2 : 0);
}

// Joins the links with '|', so "a" and "b" become "a|b". A null list gives the same empty text as
// an empty one.
std::string linksText(const WMove& move) {
    std::string joined;
    if (!move.links) return joined;
    for (const std::string& link : *move.links) {
        if (!joined.empty()) joined += '|';
        joined += link;
    }
    return joined;
}

// The values of a move's non-key columns, in table order from `supset` on.
std::vector<SqlValue> moveValues(const WMove& m) {
    // These 30 values must stay in the order of kMoveColumns. A move without an exercise is
    // written with exercise id 0, and the end time is converted relative to the start, as
    // dayHeaderFromRow does in reverse for a session.
    return {std::int64_t{m.supset},
            std::int64_t{m.supsetOpt},
            std::int64_t{m.color},
            std::int64_t{m.ex ? m.ex->getIdn() : 0},
            real(m.orm),
            real(m.ormact),
            real(m.ttlwgt),
            real(m.minwgt),
            real(m.maxwgt),
            std::int64_t{m.ttlrep},
            std::int64_t{m.minrep},
            std::int64_t{m.maxrep},
            real(m.ttldst),
            real(m.mindst),
            real(m.maxdst),
            real(m.ttltm),
            real(m.mintm),
            real(m.maxtm),
            stored(m.tmStart),
            storedSince(m.tmEnd, m.tmStart),
            real(m.ttlcal),
            std::int64_t{m.caltype},
            std::int64_t{flagsOf(m.hrauto, m.dstauto)},
            std::int64_t{m.hrAvg},
            std::int64_t{m.hrMax},
            real(m.angle),
            std::int64_t{m.dstunit},
            std::int64_t{m.wgtunit},
            m.descr,
            linksText(m)};
}

// The written size guards one way only: a surplus name does not compile, but a missing one leaves
// a null pointer that the text builders would append.
constexpr const char* kMoveColumns[30] = {
    "supset", "supsetopt", "color",   "ex",      "orm",    "ormact",  "ttlwgt", "minwgt",
    "maxwgt", "ttlrep",    "minrep",  "maxrep",  "ttldst", "mindst",  "maxdst", "ttltm",
    "mintm",  "maxtm",     "tmstart", "tmend",   "ttlcal", "caltype", "flags",  "hravg",
    "hrmax",  "angle",     "dstunit", "wgtunit", "descr",  "links"};

// Gives the 14 values in the order of kSetColumns. The set's number is not among them; callers
// pass it separately as part of the key.
std::vector<SqlValue> setValues(const WSet& s) {
    return {std::int64_t{s.settype},
            std::int64_t{s.color},
            real(s.reps),
            real(s.weight),
            std::int64_t{s.rest},
            real(s.dst),
            real(s.tm),
            real(s.cal),
            std::int64_t{s.caltype},
            std::int64_t{flagsOf(s.hrauto, s.dstauto)},
            std::int64_t{s.hrAvg},
            std::int64_t{s.hrMax},
            real(s.angle),
            s.note};
}

// Keeps the order of kSetRowColumns too, so the offsets in setFromRow match the positions here.
constexpr const char* kSetColumns[14] = {"settype", "color", "reps",  "weight",  "rest",
                                         "dst",     "tm",    "cal",   "caltype", "flags",
                                         "hravg",   "hrmax", "angle", "note"};

// Builds the SET list with one placeholder per column, such as "settype=?,color=?", without a
// trailing comma. N is deduced from the array, so the text follows its length.
template <size_t N>
std::string assignments(const char* const (&columns)[N]) {
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        if (i) text += ',';
        text += columns[i];
        text += "=?";
    }
    return text;
}

// Puts the given keys, already separated by commas, before the columns: "dt,movenum" is followed
// by ",supset" and so on.
template <size_t N>
std::string columnList(const char* keys, const char* const (&columns)[N]) {
    std::string text = keys;
    for (const char* column : columns) text += std::string(",") + column;
    return text;
}

}  // namespace

void dayHeaderFromRow(const SqlStatement& row, int first, ELDay& day) {
    day.title = row.columnText(first);
    day.subtitle = row.columnText(first + 1);
    day.color = row.columnInt(first + 2);
    day.uid = row.columnInt(first + 3);
    day.sduid = row.columnInt(first + 4);
    // The start has to be read before the end, which is converted relative to it.
    day.tmStart = fromDbTimeOfStart(row.columnDouble(first + 5));
    day.tmEnd = fromDbTimeSince(row.columnDouble(first + 6), day.tmStart);
    day.ttltm = row.columnInt(first + 7);
    day.metCode = row.columnInt(first + 8);
    day.ttlcal = row.columnDouble(first + 9);
}

std::shared_ptr<WSet> setFromRow(const SqlStatement& row, int first) {
    auto set = std::make_shared<WSet>();
    set->settype = row.columnInt(first);
    set->color = row.columnInt(first + 1);
    set->reps = row.columnDouble(first + 2);
    set->weight = row.columnDouble(first + 3);
    set->rest = row.columnInt(first + 4);
    set->dst = row.columnDouble(first + 5);
    set->tm = row.columnDouble(first + 6);
    set->cal = row.columnDouble(first + 7);
    set->caltype = row.columnInt(first + 8);
    // Column 9 holds both switches as flagsOf packed them.
    int flags = row.columnInt(first + 9);
    set->hrauto = flags & 1;
    set->dstauto = flags & 2;
    set->hrAvg = row.columnInt(first + 10);
    set->hrMax = row.columnInt(first + 11);
    set->angle = row.columnDouble(first + 12);
    set->note = row.columnText(first + 13);
    return set;
}

SqlValue real(double value) {
    return sqlReal(value);
}

int sessionNum(double key) {
    // The cast drops the fraction of an hour: a key 7199 seconds after midnight gives 1 + 1 = 2,
    // one at 7200 seconds gives 3, and midnight itself gives 1.
    return static_cast<int>((key - WsUtils::dateRemoveTime(key)) / 3600) + 1;
}

std::int64_t stored(double time) {
    return sqlWhole(toDbTime(time));
}

std::int64_t storedSince(double time, double start) {
    return sqlWhole(toDbTimeSince(time, start));
}

std::vector<SqlValue> moveRowValues(const WMove& move) {
    // The keys lead, as in moveInsertHead, and the other values follow in column order.
    std::vector<SqlValue> row{stored(move.date), std::int64_t{move.num}};
    std::vector<SqlValue> values = moveValues(move);
    // Moves the elements out instead of copying their texts; the temporary vector is not read
    // again.
    row.insert(row.end(), std::make_move_iterator(values.begin()),
               std::make_move_iterator(values.end()));
    return row;
}

std::vector<SqlValue> setRowValues(const WMove& move, const WSet& set, int setnum) {
    // A set's row takes its date and move number from the move, so both rows share the same key
    // values.
    std::vector<SqlValue> row{stored(move.date), std::int64_t{move.num}, std::int64_t{setnum}};
    std::vector<SqlValue> values = setValues(set);
    row.insert(row.end(), std::make_move_iterator(values.begin()),
               std::make_move_iterator(values.end()));
    return row;
}

const std::string& moveInsertHead() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The text ends after the column list; the caller supplies the rows.
    static const std::string head =
        "INSERT INTO exlog (" + columnList("dt,movenum", kMoveColumns) + ")";
    return head;
}

const std::string& setInsertHead() {
    static const std::string head =
        "INSERT INTO exlogset (" + columnList("dt,movenum,setnum", kSetColumns) + ")";
    return head;
}

int moveInsertColumns() {
    // Two keys and 30 columns make 32, the length of what moveRowValues returns.
    return 2 + static_cast<int>(std::size(kMoveColumns));
}

int setInsertColumns() {
    // Three keys and 14 columns make 17, the length of what setRowValues returns.
    return 3 + static_cast<int>(std::size(kSetColumns));
}

const std::string& moveUpdate() {
    static const std::string text =
        "UPDATE exlog SET " + assignments(kMoveColumns) + " WHERE dt=? AND movenum=?";
    return text;
}

// Binds the 30 column values first, then date and number as parameters 31 and 32. Those two find
// the row, so this update cannot renumber or redate a move: changed keys would address another
// row.
std::vector<SqlValue> moveUpdateValues(const WMove& move) {
    std::vector<SqlValue> values = moveValues(move);
    values.emplace_back(stored(move.date));
    values.emplace_back(std::int64_t{move.num});
    return values;
}

const std::string& setUpdate() {
    static const std::string text = "UPDATE exlogset SET " + assignments(kSetColumns) +
                                    " WHERE dt=? AND movenum=? AND setnum=?";
    return text;
}

// The 14 column values come first, then date, move number and set number as parameters 15 to 17,
// in the order of the WHERE clause.
std::vector<SqlValue> setUpdateValues(const WMove& move, const WSet& set, int setnum) {
    std::vector<SqlValue> values = setValues(set);
    values.emplace_back(stored(move.date));
    values.emplace_back(std::int64_t{move.num});
    values.emplace_back(std::int64_t{setnum});
    return values;
}

}  // namespace logsql
