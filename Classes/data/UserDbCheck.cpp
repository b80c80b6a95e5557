#include "Classes/data/UserDbCheck.h"

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UpgradeStore.h"
#include "Platform/foundation/Log.h"

namespace {

// The oldest version the upgrade starts from.
constexpr int kOldestUpgraded = 4;

constexpr std::array<const char*, 5> kUserTables = {"dbprops", "exercise", "exlog", "workout",
                                                    "msr"};

bool hasSqliteHeader(const std::filesystem::path& path) {
    static constexpr char kHeader[] = "SQLite format 3";
    std::ifstream in(path, std::ios::binary);
    std::array<char, sizeof kHeader> head{};
    return in.read(head.data(), head.size()) &&
           std::string(head.data(), head.size()) == std::string(kHeader, sizeof kHeader);
}

// The first column of the first row, or the empty text.
template <typename... Values>
std::string firstText(sqlite3* db, const char* sql, const Values&... values) {
    SqlStatement statement(db, sql, SqlStatement::Report::Nothing);
    statement.bindAll(values...);
    return statement.step() ? statement.columnText(0) : std::string();
}

// Each object of the schema by name: its type and what defines it (a table by its columns,
// anything else by its statement).
using SchemaObjects = std::map<std::string, std::pair<std::string, std::string>>;

// The tables SQLite makes itself, with the statement it stores for each: the counters of
// AUTOINCREMENT and the statistics of ANALYZE. A file may have them or not.
constexpr std::array<std::pair<const char*, const char*>, 3> kSqliteTables = {{
    {"sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
    {"sqlite_stat1", "CREATE TABLE sqlite_stat1(tbl,idx,stat)"},
    {"sqlite_stat4", "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)"},
}};

// Whether a row of the schema is an object SQLite makes itself, made as SQLite makes it: one of
// its own tables, or the index of a table's key, which has no statement. SQLite runs the
// statement of every row whatever its name says, so a trigger or view named like these is none.
bool isSqlitesOwn(const std::string& type, const std::string& name,
                  const std::optional<std::string>& sql) {
    if (name.rfind("sqlite_autoindex_", 0) == 0) return type == "index" && !sql;
    for (const auto& [own, statement] : kSqliteTables)
        if (name == own) return type == "table" && sql == statement;
    return false;
}

std::string checkColumns(sqlite3* db, const std::string& table) {
    SqlStatement statement(
        db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_xinfo(?)",
        SqlStatement::Report::Nothing);
    statement.bindText(1, table);
    std::string columns;
    while (statement.step()) {
        for (int c = 0; c < 5; ++c)
            columns += (statement.isNull(c) ? "\\N" : statement.columnText(c)) + '\t';
        columns += '\n';
    }
    return columns;
}

// Nullopt when the schema cannot be read, names an object twice, or holds a table whose
// statement makes something else.
std::optional<SchemaObjects> checkSchema(sqlite3* db) {
    SqlStatement statement(db, "SELECT type, name, sql FROM sqlite_master",
                           SqlStatement::Report::Nothing);
    if (!statement.prepared()) return std::nullopt;
    SchemaObjects objects;
    std::set<std::string> names;
    while (statement.step()) {
        const std::string type = statement.columnText(0);
        const std::string name = statement.columnText(1);
        const auto sql = statement.isNull(2) ? std::nullopt
                                             : std::optional<std::string>(statement.columnText(2));
        if (!names.insert(name).second) return std::nullopt;
        if (isSqlitesOwn(type, name, sql)) continue;
        if (type == "table" && (!sql || sql->rfind("CREATE TABLE ", 0) != 0)) return std::nullopt;
        objects[name] = {type, type == "table" ? std::string() : sql.value_or("")};
    }
    for (auto& [name, object] : objects)
        if (object.first == "table") object.second = checkColumns(db, name);
    return objects;
}

int checkInt(sqlite3* db, const char* sql, int missing) {
    SqlStatement statement(db, sql, SqlStatement::Report::Nothing);
    return statement.step() && !statement.isNull(0) ? statement.columnInt(0) : missing;
}

}  // namespace

bool UserDbCheck::isSound(const std::filesystem::path& database, bool userTables) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec) || !hasSqliteHeader(database)) return false;
    SqlConnection db;
    if (!db.open(database.string(), SqlConnection::kReadOnlyFlags)) return false;
    bool sound = firstText(db.get(), "PRAGMA integrity_check") == "ok";
    for (const char* table : kUserTables) {
        if (!sound || !userTables) break;
        sound = firstText(db.get(), "SELECT name FROM sqlite_master WHERE type='table' AND name=?",
                          table) == table;
    }
    return sound;
}

UserDbCheck::Verdict UserDbCheck::check(const std::filesystem::path& database,
                                        const std::filesystem::path& templateDb) {
    if (!isSound(database, false)) return Verdict::Unreadable;
    SqlConnection file;
    SqlConnection model;
    if (!file.open(database.string(), SqlConnection::kReadOnlyFlags) ||
        !model.open(templateDb.string(), SqlConnection::kReadOnlyFlags))
        return Verdict::Unreadable;

    const int modelStamp = checkInt(model.get(), "PRAGMA user_version", 0);
    const int stamp = checkInt(file.get(), "PRAGMA user_version", 0);
    // Without its row a file counts as version 1, as the upgrade counts it.
    const int version =
        checkInt(file.get(), "SELECT CAST(value AS INTEGER) FROM dbprops WHERE name='version'", 1);
    if (stamp > modelStamp || version > UpgradeStore::kDbVersion) {
        fnd::logMessage("A database of a newer version is not taken: " + database.string());
        return Verdict::Newer;
    }
    const auto objects = checkSchema(file.get());
    const auto expected = checkSchema(model.get());
    if (stamp != modelStamp || version < kOldestUpgraded || !objects || !expected ||
        *objects != *expected) {
        fnd::logMessage("A database whose version or schema is not a user file's is not taken: " +
                        database.string());
        return Verdict::Damaged;
    }
    return Verdict::Usable;
}
