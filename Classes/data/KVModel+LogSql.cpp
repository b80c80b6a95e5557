/*
 * Turns logged moves and sets into SQL text and reads rows back into objects. For writing, a move
 * or set becomes an array of printed values that runs parallel to an array of column names;
 * inserts join the values, updates pair the two. For reading, columns are taken by offset from a
 * starting index. BulkInsert gathers printed rows into larger statements and passes them to the
 * runner it was given. The column orders have to agree throughout, as nothing checks them at run
 * time.
 */
#include <cstdio>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel+LogSql.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"

namespace logsql {

namespace {

// Packs two switches into one column: 1 for hrauto, 2 for dstauto, 3 for both. setFromRow tests
// the same bits.
int flagsOf(bool hrauto, bool dstauto) {
    return (hrauto ? 1 : 0) + (dstauto ? 2 : 0);
}

// Links "a" and "b" are stored as "a|b"; a move without a list gives an empty text.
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
struct MoveValues {
    // Entry i belongs to kMoveColumns[i], so a new column goes to the same place in both arrays. A
    // move without an exercise stores 0. The key fields, date and num, are left out because
    // updates use them only to find the row.
    explicit MoveValues(const WMove& m)
        : values{integer(m.supset),
                 integer(m.supsetOpt),
                 integer(m.color),
                 integer(m.ex ? m.ex->getIdn() : 0),
                 real(m.orm),
                 real(m.ormact),
                 real(m.ttlwgt),
                 real(m.minwgt),
                 real(m.maxwgt),
                 integer(m.ttlrep),
                 integer(m.minrep),
                 integer(m.maxrep),
                 real(m.ttldst),
                 real(m.mindst),
                 real(m.maxdst),
                 real(m.ttltm),
                 real(m.mintm),
                 real(m.maxtm),
                 stored(m.tmStart),
                 stored(m.tmEnd),
                 real(m.ttlcal),
                 integer(m.caltype),
                 integer(flagsOf(m.hrauto, m.dstauto)),
                 integer(m.hrAvg),
                 integer(m.hrMax),
                 real(m.angle),
                 integer(m.dstunit),
                 integer(m.wgtunit),
                 text(m.descr),
                 text(linksText(m))} {}
    std::string values[30];
};

constexpr const char* kMoveColumns[30] = {
    "supset", "supsetopt", "color",   "ex",      "orm",    "ormact",  "ttlwgt", "minwgt",
    "maxwgt", "ttlrep",    "minrep",  "maxrep",  "ttldst", "mindst",  "maxdst", "ttltm",
    "mintm",  "maxtm",     "tmstart", "tmend",   "ttlcal", "caltype", "flags",  "hravg",
    "hrmax",  "angle",     "dstunit", "wgtunit", "descr",  "links"};

// Parallel to kSetColumns in the same way. A set has no key of its own here; it is identified by
// its move and its position.
struct SetValues {
    explicit SetValues(const WSet& s)
        : values{integer(s.settype), integer(s.color),
                 real(s.reps),       real(s.weight),
                 integer(s.rest),    real(s.dst),
                 real(s.tm),         real(s.cal),
                 integer(s.caltype), integer(flagsOf(s.hrauto, s.dstauto)),
                 integer(s.hrAvg),   integer(s.hrMax),
                 real(s.angle),      text(s.note)} {}
    std::string values[14];
};

constexpr const char* kSetColumns[14] = {"settype", "color", "reps",  "weight",  "rest",
                                         "dst",     "tm",    "cal",   "caltype", "flags",
                                         "hravg",   "hrmax", "angle", "note"};

template <size_t N>
std::string joined(const std::string (&values)[N]) {
    std::string row;
    for (const std::string& value : values) {
        if (!row.empty()) row += ',';
        row += value;
    }
    return row;
}

// Both arrays share N, so a column added to only one of them fails to compile. Two entries in
// swapped order still compile and would write values to the wrong columns.
template <size_t N>
std::string assignments(const char* const (&columns)[N], const std::string (&values)[N]) {
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        if (i) text += ',';
        text += columns[i];
        text += '=';
        text += values[i];
    }
    return text;
}

}  // namespace

// The offsets follow kDayHeaderColumns. The session's date is not among them, so the caller sets
// it.
void dayHeaderFromRow(const SqlStatement& row, int first, ELDay& day) {
    day.title = row.columnText(first);
    day.subtitle = row.columnText(first + 1);
    day.color = row.columnInt(first + 2);
    day.uid = row.columnInt(first + 3);
    day.sduid = row.columnInt(first + 4);
    day.tmStart = fromDbTime(row.columnDouble(first + 5));
    day.tmEnd = fromDbTime(row.columnDouble(first + 6));
    day.ttltm = row.columnInt(first + 7);
    day.metCode = row.columnInt(first + 8);
    day.ttlcal = row.columnDouble(first + 9);
}

// The offsets follow kSetRowColumns; changing that list means changing these numbers as well.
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
    int flags = row.columnInt(first + 9);
    set->hrauto = flags & 1;
    set->dstauto = flags & 2;
    set->hrAvg = row.columnInt(first + 10);
    set->hrMax = row.columnInt(first + 11);
    set->angle = row.columnDouble(first + 12);
    set->note = row.columnText(first + 13);
    return set;
}

std::string real(double value) {
    return doubleToTrimmedCStr(6, value);
}

// The cast drops the part hour before 1 is added: 7200 seconds after midnight gives 3, while 3599
// seconds gives 1.
int sessionNum(double key) {
    return static_cast<int>((key - WsUtils::dateRemoveTime(key)) / 3600) + 1;
}

std::string whole(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

// Keys are written and looked up through this one form. Printing a time differently in a WHERE
// clause could miss the row, as dt is compared for equality.
std::string stored(double time) {
    return whole(toDbTime(time));
}

// Values are pasted into the statement text, so strings have to pass through here; a bare quote in
// a note would otherwise end the literal early.
std::string text(const std::string& value) {
    return KVUtils::strQuoteForSQL(value);
}

std::string integer(long long value) {
    return std::to_string(value);
}

std::string moveRowValues(const WMove& move) {
    return stored(move.date) + ',' + integer(move.num) + ',' + joined(MoveValues(move).values);
}

// The first two values come from the owning move, the third from the caller, in the order that
// setInsertHead names them.
std::string setRowValues(const WMove& move, const WSet& set, int setnum) {
    return stored(move.date) + ',' + integer(move.num) + ',' + integer(setnum) + ',' +
           joined(SetValues(set).values);
}

// Built on the first call and kept, so the returned reference stays valid. It ends in SELECT
// because the first row's values follow directly.
const std::string& moveInsertHead() {
    static const std::string head = [] {
        std::string columns = "dt,movenum";
        for (const char* column : kMoveColumns) columns += std::string(",") + column;
        return "INSERT INTO exlog (" + columns + ") SELECT ";
    }();
    return head;
}

const std::string& setInsertHead() {
    static const std::string head = [] {
        std::string columns = "dt,movenum,setnum";
        for (const char* column : kSetColumns) columns += std::string(",") + column;
        return "INSERT INTO exlogset (" + columns + ") SELECT ";
    }();
    return head;
}

// Finds the row by the move's current date and num, so it cannot move a row to another key. If no
// row matches, the statement changes nothing and still succeeds.
std::string moveUpdate(const WMove& move) {
    return "UPDATE exlog SET " + assignments(kMoveColumns, MoveValues(move).values) +
           " WHERE dt=" + stored(move.date) + " AND movenum=" + integer(move.num);
}

std::string setUpdate(const WMove& move, const WSet& set, int setnum) {
    return "UPDATE exlogset SET " + assignments(kSetColumns, SetValues(set).values) +
           " WHERE dt=" + stored(move.date) + " AND movenum=" + integer(move.num) +
           " AND setnum=" + integer(setnum);
}

BulkInsert::BulkInsert(std::string head, int rowsPerStatement, Runner run)
    : head_(std::move(head)), rowsPerStatement_(rowsPerStatement), run_(std::move(run)) {}

// With two rows per statement, the second add runs the head, row 1, " UNION ALL SELECT " and row
// 2; a third row waits for the next add or for finish.
bool BulkInsert::add(const std::string& rowValues) {
    if (failed_) return false;
    text_ += rows_ == 0 ? head_ : std::string(" UNION ALL SELECT ");
    text_ += rowValues;
    if (++rows_ >= rowsPerStatement_) return finish();
    return true;
}

// Must be called after the last add, since rows still held are not written otherwise. It succeeds
// with nothing to write, and once a statement has failed it keeps returning false.
bool BulkInsert::finish() {
    if (failed_) return false;
    if (rows_ == 0) return true;
    failed_ = !run_(text_);
    text_.clear();
    rows_ = 0;
    return !failed_;
}

}  // namespace logsql
