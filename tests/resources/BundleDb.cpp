/*
 * Runs SQL on one SQLite file for the tests and hands the results back as text. The constructor
 * opens the connection, or reports a failure and leaves it null. rows() does the reading, and
 * column, columnSet, integer and tableColumns all build on it, so their errors become test
 * failures with empty answers. exec returns its error instead.
 */
#include "tests/resources/BundleDb.h"

#include <gtest/gtest.h>

namespace kvtest {

BundleDb::BundleDb(const std::filesystem::path& path, bool readOnly) {
    // Neither flag lets SQLite create a file, so a wrong path fails.
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path << ": " << (db_ ? sqlite3_errmsg(db_) : "");
        // SQLite can return a handle even when opening fails; it supplies the message and must
        // still be closed.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

BundleDb::~BundleDb() {
    sqlite3_close(db_);
}

std::vector<std::vector<std::string>> BundleDb::rows(const std::string& sql) const {
    std::vector<std::vector<std::string>> result;
    if (!db_) return result;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        return result;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            auto text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        result.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return result;
}

std::vector<std::string> BundleDb::column(const std::string& sql) const {
    std::vector<std::string> values;
    for (auto& row : rows(sql)) values.push_back(row.empty() ? "" : row[0]);
    return values;
}

std::set<std::string> BundleDb::columnSet(const std::string& sql) const {
    auto values = column(sql);
    return {values.begin(), values.end()};
}

long long BundleDb::integer(const std::string& sql) const {
    auto values = column(sql);
    // No rows gives 0, also after a failed query, which has by then failed the test.
    return values.empty() ? 0 : std::stoll(values[0]);
}

std::string BundleDb::exec(const std::string& sql) const {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return {};
    std::string error = msg ? msg : "failed";
    sqlite3_free(msg);
    return error;
}

std::vector<std::string> BundleDb::tableColumns(const std::string& table) const {
    std::vector<std::string> names;
    // Column 1 of table_info is the name.
    for (auto& row : rows("PRAGMA table_info(\"" + table + "\")")) names.push_back(row[1]);
    return names;
}

std::filesystem::path bundlePath(const std::string& name) {
    return std::filesystem::path(KV_BUNDLE_DIR) / name;
}

}  // namespace kvtest
