/*
 * Answers small questions about the exercise log: whether a date has entries, how many sessions a
 * day holds, which session number is free, when an exercise was last logged and which unit was
 * used last. Questions about a calendar day first turn it into a range between two local
 * midnights, while single sessions are matched by their stored time. The search for a free number
 * builds on the store's list of session dates, and the lookup of a last statistic on its reader
 * for move headers.
 */
#include <array>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"

namespace {

// Session numbers run from 1 to this value, which leaves 0 free to mean that no number is left.
constexpr int kSessionsPerDay = 4;

// The column that a statistic of the exercise history needs to be non-zero.
const char* statColumn(int code) {
    // The code is the index, so the order must not change: code 4 is ttlwgt and code 26 is hrmax.
    // Code 15 has no column and gives null, just as a code outside the table does.
    static constexpr std::array<const char*, 27> kColumns = {
        "orm",    "orm",    "ormact", "ormact", "ttlwgt", "minwgt", "maxwgt", "ttlwgt", "ttlwgt",
        "minwgt", "maxwgt", "ttlwgt", "ttlrep", "minrep", "maxrep", nullptr,  "ttltm",  "mintm",
        "maxtm",  "ttltm",  "ttldst", "mindst", "maxdst", "ttldst", "ttlcal", "hravg",  "hrmax"};
    if (code < 0 || code >= static_cast<int>(kColumns.size())) return nullptr;
    return kColumns[static_cast<size_t>(code)];
}

// The stored keys of a calendar day run up to the next local midnight, which is 23 or 25 hours
// away when the clocks change.
std::pair<fnd::AbsTime, fnd::AbsTime> dayRange(fnd::AbsTime t) {
    fnd::Calendar calendar = fnd::Calendar::current();
    return {calendar.startOfDay(t), calendar.startOfNextDay(t)};
}

}  // namespace

bool LogStore::exlogExistsForDate(fnd::AbsTime date, int exIdn) {
    // An exercise number of 0 asks for an entry of any exercise.
    if (exIdn == 0)
        return userDb_.queryExists("SELECT 1 FROM exlog WHERE dt=? LIMIT 1", logsql::stored(date));
    return userDb_.queryExists("SELECT 1 FROM exlog WHERE dt=? AND ex=? LIMIT 1",
                               logsql::stored(date), exIdn);
}

int LogStore::exlogSessionCount() {
    return userDb_.sqlInt("SELECT COUNT(dt) FROM wklog", 0);
}

// A session has one exlog row per move, so distinct times are counted rather than rows.
int LogStore::exlogSessionsForDay(fnd::AbsTime day) {
    auto [from, to] = dayRange(day);
    return userDb_.queryInt("SELECT COUNT(DISTINCT dt) FROM exlog WHERE dt>=? AND dt<?", 0,
                            logsql::stored(from), logsql::stored(to));
}

// Returns the lowest free number: with sessions 1 and 3 logged it is 2, provided its key owns its
// stored time. The result is 0 when none can be given.
int LogStore::exlogUnusedSessionNumForDay(fnd::AbsTime day) {
    auto [from, to] = dayRange(day);
    // The extra slot lets a session number serve directly as the index; slot 0 stays unused.
    std::array<bool, kSessionsPerDay + 1> used{};
    for (fnd::AbsTime key : exlogELMoveDatesFromDate(from, to)) {
        int num = logsql::sessionNum(key);
        // The check keeps a key with any other number from writing outside the array.
        if (num >= 1 && num <= kSessionsPerDay) used[static_cast<size_t>(num)] = true;
    }
    // A number whose key shares its stored time with another session's key (the night the
    // clocks go back) would read and replace that session: it is never handed out.
    fnd::AbsTime midnight = WsUtils::dateRemoveTime(day);
    for (int num = 1; num <= kSessionsPerDay; ++num) {
        if (!used[static_cast<size_t>(num)] &&
            ownsStoredTime(ELDay::dateTimeForDate(midnight, num))) {
            return num;
        }
    }
    return 0;
}

int LogStore::wklogWdUidForDate(fnd::AbsTime date) {
    return userDb_.queryInt("SELECT wduid FROM wklog WHERE dt=?", 0, logsql::stored(date));
}

// A wduid or before of 0 switches that condition off.
fnd::AbsTime LogStore::exlogLastDateForEx(const KVEx& ex, bool inSupSet, int wduid,
                                          fnd::AbsTime before) {
    std::string sql = "SELECT MAX(el.dt) FROM exlog el";
    if (wduid != 0) sql += " JOIN wklog wl ON wl.dt=el.dt";
    sql += inSupSet ? " WHERE el.ex=? AND el.supset>0" : " WHERE el.ex=? AND el.supset=0";
    // The values must be added in the order in which their placeholders join the text: exercise,
    // wduid, then before.
    std::vector<SqlValue> values{std::int64_t{ex.getIdn()}};
    if (wduid != 0) {
        sql += " AND wl.wduid=?";
        values.emplace_back(std::int64_t{wduid});
    }
    if (before != 0) {
        sql += " AND el.dt<?";
        values.emplace_back(logsql::stored(before));
    }
    SqlStatement statement(db_, sql);
    statement.bindList(values);
    return fromDbTime(statement.step() ? statement.columnDouble(0) : 0);
}

std::shared_ptr<WMove> LogStore::exlogLastStat(int code, const std::shared_ptr<KVEx>& ex) {
    const char* column = statColumn(code);
    if (!column) return nullptr;
    double stored = 0;
    {
        // A column name cannot be bound as a parameter, so it is joined into the text; it comes
        // from the fixed table above, not from the caller.
        SqlStatement statement(
            db_.get(), std::string("SELECT MAX(dt) FROM exlog WHERE ex=? AND ") + column + "<>0");
        statement.bindInt(1, ex->getIdn());
        if (statement.step()) stored = statement.columnDouble(0);
    }
    // MAX yields a row even when nothing matches, so an empty result shows as 0 and not as a
    // missing row.
    if (stored == 0) return nullptr;
    fnd::AbsTime key = fromDbTime(stored);
    // The range leaves out its end, so key + 1 is needed to let in the session at key itself.
    WMoveList moves = exlogELMoveHdrsForEx(ex, key, key + 1);
    return moves.empty() ? nullptr : moves.front();
}

// An empty optional means that there is no such move, which differs from a move whose note is
// empty.
std::optional<std::string> LogStore::exlogNoteForDate(fnd::AbsTime date, int moveNum) {
    SqlStatement statement(db_.get(), "SELECT descr FROM exlog WHERE dt=? AND movenum=?");
    statement.bindDouble(1, toDbTime(date));
    statement.bindInt(2, moveNum);
    if (!statement.step()) return std::nullopt;
    return statement.columnText(0);
}

int LogStore::exlogUnit(const std::string& prefix, int exType) {
    // The prefix names a column: only the two unit columns may be asked for.
    if (prefix != "wgt" && prefix != "dst") return -1;
    const char* sql = prefix == "wgt"
                          ? "SELECT el.wgtunit FROM exlog el JOIN exercise ex ON ex.id=el.ex "
                            "WHERE ex.type=? ORDER BY el.dt DESC LIMIT 1"
                          : "SELECT el.dstunit FROM exlog el JOIN exercise ex ON ex.id=el.ex "
                            "WHERE ex.type=? ORDER BY el.dt DESC LIMIT 1";
    // The newest entry of the type decides; -1 means that none is logged.
    return userDb_.queryInt(sql, -1, exType);
}

int LogStore::exlogWgtUnitForExType(int exType) {
    return exlogUnit("wgt", exType);
}

int LogStore::exlogDistUnitForExType(int exType) {
    return exlogUnit("dst", exType);
}
