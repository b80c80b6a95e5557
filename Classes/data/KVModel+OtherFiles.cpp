/*
 * Works on SQLite files other than the model's own user database, either opened here by path for
 * one call or handed in as an open handle. The dbFile methods remove a property or collect picture
 * digests. The ua methods look up an activity for an exercise and then the activity's row, and log
 * a query that cannot be prepared.
 */
#include <sqlite3.h>

#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Platform/foundation/Log.h"

namespace {

// Appends to out without clearing it, two entries for each record.
void readDigests(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    SqlStatement statement(db, sql, SqlStatement::Report::Nothing);
    while (statement.step()) {
        const std::string name = statement.columnText(0);
        // A record without "_" names no file pair and gives nothing.
        const auto bar = name.find('_');
        if (bar == std::string::npos) continue;
        // Splits at the first "_": "abc_def" adds "abc" and then "def", so the list always holds
        // complete pairs.
        out.push_back(name.substr(0, bar));
        out.push_back(name.substr(bar + 1));
    }
}

// Must follow the failed prepare directly, because sqlite3_errmsg describes the latest call on the
// connection.
void logUaPrepareFailure(sqlite3* db) {
    fnd::logMessage(std::string("UA db error: failed to prepare statement with message '") +
                    sqlite3_errmsg(db) + "'.");
}

}  // namespace

bool KVModel::dbFileDropProp(const std::filesystem::path& database, const std::string& name) {
    SqlConnection db;
    // Without the CREATE flag a missing file fails to open instead of becoming a new empty
    // database.
    return db.open(database.string(), SQLITE_OPEN_READWRITE) &&
           UserDb::execIn(db.get(), "DELETE FROM dbprops WHERE name=?", name);
}

// A missing file or one that does not open gives an empty list, the same as a database without
// pictures. Digests from expic come before those from msrpic.
std::vector<std::string> KVModel::dbFilePicDigests(const std::filesystem::path& database) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec)) return out;
    SqlConnection db;
    if (!db.open(database.string(), SqlConnection::kReadOnlyFlags)) return out;
    readDigests(db.get(), "SELECT md5 FROM expic", out);
    readDigests(db.get(), "SELECT md5 FROM msrpic", out);
    return out;
}

// Both a failed query and an exercise without a match give nullopt, but only the failure is
// logged.
std::optional<std::int32_t> KVModel::uaActIdnForEx(sqlite3* uaDb, std::int32_t exIdn) {
    SqlStatement statement(uaDb, "SELECT ua FROM kvua WHERE kv = ?", SqlStatement::Report::Nothing);
    if (!statement.prepared()) {
        logUaPrepareFailure(uaDb);
        return std::nullopt;
    }
    statement.bindInt(1, exIdn);
    if (!statement.step()) return std::nullopt;
    return statement.columnInt(0);
}

std::optional<KVModel::UaActRow> KVModel::uaActRow(sqlite3* uaDb, std::int32_t idn) {
    SqlStatement statement(uaDb,
                           "SELECT parent, haschildren, kv, name, iconlnk, met FROM act "
                           "WHERE id = ?",
                           SqlStatement::Report::Nothing);
    if (!statement.prepared()) {
        logUaPrepareFailure(uaDb);
        return std::nullopt;
    }
    statement.bindInt(1, idn);
    if (!statement.step()) return std::nullopt;
    // The values fill UaActRow by position, so the SELECT columns and the struct's members must
    // stay in the same order.
    return UaActRow{statement.columnInt(0),  statement.columnInt(1) != 0, statement.columnInt(2),
                    statement.columnText(3), statement.columnText(4),     statement.columnText(5)};
}
