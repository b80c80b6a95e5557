/*
 * Stores and reads the text keys of the seven set colours. A row in setcolors holds from its date
 * until the next row of the same colour, so the key for a day is the latest one dated on or before
 * it. Saving relies on an earlier exlogSetColorKeysForDate call with findNextChange, whose entries
 * tell which keys are already in force and which later row might become redundant.
 */
#include <zlib.h>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Log.h"

namespace {

constexpr int kColors = 7;

// Turns a text into a number that fits among an entry's values; a double holds any 32-bit checksum
// exactly.
double crcOfText(const std::string& text) {
    return static_cast<double>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

}  // namespace

// Gives one entry per colour, in order from 1 to 7, even where no key is found. A statement that
// cannot be prepared gives an empty list, which exlogSetColorSaveNewKeys refuses because of its
// size.
std::vector<DatedVals> LogStore::exlogSetColorKeysForDate(fnd::AbsTime date, bool findNextChange) {
    fnd::AbsTime day = date == 0 ? userDb_.tdDate() : WsUtils::dateRemoveTime(date);
    std::vector<DatedVals> keys;
    SqlStatement valid(db_.get(),
                       "SELECT dt,descr FROM setcolors WHERE color=? AND dt<=? AND descr<>'' "
                       "ORDER BY dt DESC LIMIT 1");
    if (!valid.prepared()) return keys;
    for (int color = 1; color <= kColors; ++color) {
        valid.bindInt(1, color);
        valid.bindDouble(2, toDbTime(day));
        DatedVals key;
        key.tag = color;
        if (valid.step()) {
            key.date = fromDbTime(valid.columnDouble(0));
            key.name = valid.columnText(1);
        }
        valid.reset();
        keys.push_back(std::move(key));
    }
    if (!findNextChange) return keys;
    SqlStatement next(db_.get(),
                      "SELECT dt,descr FROM setcolors WHERE color=? AND dt>? AND descr<>'' "
                      "ORDER BY dt LIMIT 1");
    if (!next.prepared()) return keys;
    // Searches from the key's own date, not from `day`. As that key is the latest up to `day`, the
    // next row after it also lies after `day`. Value 0 receives its date and value 1 the checksum
    // of its text.
    for (DatedVals& key : keys) {
        next.bindInt(1, static_cast<int>(key.tag));
        next.bindDouble(2, toDbTime(key.date));
        if (next.step()) {
            key.getVals()[0] = fromDbTime(next.columnDouble(0));
            key.getVals()[1] = crcOfText(next.columnText(1));
        }
        next.reset();
    }
    return keys;
}

bool LogStore::exlogSetColorSaveNewKeys(const std::vector<std::string>& keys,
                                        const std::vector<DatedVals>& datedKeys,
                                        fnd::AbsTime date) {
    if (keys.size() != kColors || datedKeys.size() != kColors) {
        fnd::logMessage("Set colour keys: seven keys expected, nothing stored");
        return false;
    }
    fnd::AbsTime day = date == 0 ? userDb_.tdDate() : WsUtils::dateRemoveTime(date);
    const std::int64_t dt = logsql::stored(day);
    // The delete, the new rows and the dropped later duplicates are one change: a failure in
    // the middle must not leave the day without its keys.
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec("DELETE FROM setcolors WHERE dt=?", dt)) return false;
    bool isNew[kColors] = {};
    SqlBulkInsert insert(db_, "INSERT INTO setcolors (dt,color,descr)", 3);
    for (int i = 0; i < kColors; ++i) {
        const DatedVals& valid = datedKeys[i];
        // A key in force since the 1st and saved unchanged on the 10th needs no row. If it dates
        // from the 10th itself, the delete above has just removed it and it must be written again.
        // An empty key writes nothing, so an older one applies once more.
        isNew[i] = !keys[i].empty() && !(keys[i] == valid.name && valid.date < day);
        if (isNew[i] && !insert.add({dt, std::int64_t{i + 1}, keys[i]})) {
            return false;
        }
    }
    if (!insert.finish()) return false;
    // If the 10th now gets the same text that the next row brings in on the 20th, that later row
    // changes nothing and is dropped. A next date of 0 means there is no later row.
    for (int i = 0; i < kColors; ++i) {
        const DatedVals& valid = datedKeys[i];
        if (!isNew[i] || valid.getVals()[0] == 0 || crcOfText(keys[i]) != valid.getVals()[1]) {
            continue;
        }
        if (!userDb_.exec("DELETE FROM setcolors WHERE dt=? AND color=?",
                          logsql::stored(valid.getVals()[0]), i + 1)) {
            return false;
        }
    }
    return transaction.commit();
}

// Both ends are inclusive and cut to whole days, and 0 leaves an end open. Each condition is added
// together with its value, which keeps placeholders and values in the same order.
std::vector<fnd::AbsTime> LogStore::exlogSetColorKeysDatesFromDate(fnd::AbsTime from,
                                                                   fnd::AbsTime to) {
    std::string sql = "SELECT DISTINCT dt FROM setcolors WHERE descr<>''";
    std::vector<SqlValue> bounds;
    if (from != 0) {
        sql += " AND dt>=?";
        bounds.emplace_back(logsql::stored(WsUtils::dateRemoveTime(from)));
    }
    if (to != 0) {
        sql += " AND dt<=?";
        bounds.emplace_back(logsql::stored(WsUtils::dateRemoveTime(to)));
    }
    SqlStatement statement(db_.get(), sql + " ORDER BY dt");
    statement.bindList(bounds);
    std::vector<fnd::AbsTime> dates;
    while (statement.step()) dates.push_back(fromDbTime(statement.columnDouble(0)));
    return dates;
}
