/*
 * Fills an SQLite database from SQL scripts and tab-separated tables over a connection the caller
 * opened. The caller runs begin(), then any mix of runScript() and importTable(), then commit().
 * Each step returns false on failure and leaves the reason in error_, where error() reads it.
 * There is no rollback here: after a failure the caller stops and closes the connection, which
 * discards the open transaction.
 */
#include "tools/dbbuild/DbBuilder.h"

#include <sqlite3.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "tools/dbbuild/TsvTable.h"

namespace {

// Finalizes the statement on every way out of a scope, early error returns included. sqlite3_close
// refuses to close a connection that still has unfinalized statements, and finalizing null does
// nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Doubles embedded quotes as SQL requires, so a"b becomes "a""b". Identifiers can't be bound as
// parameters, so table and column names go through here.
std::string quoteIdent(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

DbBuilder::DbBuilder(sqlite3* db, std::string lang) : db_(db), lang_(std::move(lang)) {}

bool DbBuilder::exec(const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
    // The text must be copied into error_ before msg is freed.
    error_ = msg ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    return false;
}

bool DbBuilder::begin() {
    return exec("BEGIN");
}

bool DbBuilder::commit() {
    return exec("COMMIT");
}

bool DbBuilder::runScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (exec(text.str())) return true;
    error_ = path + ": " + error_;
    return false;
}

bool DbBuilder::importTable(const std::string& table, const std::string& path) {
    std::string readError;
    auto tsv = TsvTable::read(path, readError);
    if (!tsv) {
        error_ = readError;
        return false;
    }

    std::set<std::string> tableColumns;
    {
        // Table_info yields no row for an unknown table, so an empty set below means the table is
        // missing.
        Statement info;
        std::string sql = "PRAGMA table_info(" + quoteIdent(table) + ")";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &info.stmt, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            tableColumns.insert(reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1)));
        }
    }
    if (tableColumns.empty()) {
        error_ = path + ": no table " + table;
        return false;
    }

    // Source field index of each column written, in header order.
    std::vector<std::string> names;
    std::vector<size_t> sourceIndex;
    const std::string suffix = "@" + lang_;
    for (size_t i = 0; i < tsv->columns.size(); ++i) {
        std::string name = tsv->columns[i];
        auto at = name.find('@');
        if (at != std::string::npos) {
            // With lang_ "de", "name@de" is written to column name, "name@en" is skipped and plain
            // "name" is kept.
            if (name.compare(at, std::string::npos, suffix) != 0) continue;
            name.erase(at);
        }
        if (!tableColumns.count(name)) continue;
        names.push_back(name);
        sourceIndex.push_back(i);
    }
    if (names.empty()) {
        error_ = path + ": no column of table " + table + " for language '" + lang_ + "'";
        return false;
    }

    std::string sql = "INSERT INTO " + quoteIdent(table) + " (";
    std::string params;
    for (size_t i = 0; i < names.size(); ++i) {
        sql += (i ? "," : "") + quoteIdent(names[i]);
        params += i ? ",?" : "?";
    }
    sql += ") VALUES (" + params + ")";

    // Prepared once and rerun for each row; names and sourceIndex run in parallel, so parameter i
    // + 1 takes field sourceIndex[i].
    Statement insert;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &insert.stmt, nullptr) != SQLITE_OK) {
        error_ = path + ": " + sqlite3_errmsg(db_);
        return false;
    }
    size_t rowNo = 0;
    for (const auto& row : tsv->rows) {
        // Counts data rows from 1, without header, comments or blank lines, so it isn't the line
        // number in the file.
        ++rowNo;
        // Reset keeps the old bindings, which is why NULL fields are bound explicitly below.
        sqlite3_reset(insert.stmt);
        for (size_t i = 0; i < sourceIndex.size(); ++i) {
            // The index is in range because TsvTable::read rejects rows whose field count differs
            // from the header's.
            const auto& value = row[sourceIndex[i]];
            // Bound as text: the declared column types turn numbers into numbers.
            if (value) {
                sqlite3_bind_text(insert.stmt, static_cast<int>(i + 1), value->c_str(),
                                  static_cast<int>(value->size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(insert.stmt, static_cast<int>(i + 1));
            }
        }
        if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
            std::ostringstream msg;
            msg << path << ": row " << rowNo << ": " << sqlite3_errmsg(db_);
            error_ = msg.str();
            return false;
        }
    }
    return true;
}
