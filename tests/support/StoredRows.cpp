/*
 * Reads and prepares database files through SQLite directly, beside the program's own data layer.
 * Each connection is opened and closed within one call, so nothing stays locked between calls. The
 * single-value read is built on the row read, while the template copy is the one that writes.
 */
#include "tests/support/StoredRows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "tests/support/BuildPaths.h"

namespace kvtest {

std::vector<std::vector<std::string>> storedRows(const std::string& path, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        // SQLite may hand back a handle even when the open fails, so it is closed on this path
        // too.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << ": " << sql;
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = sqlite3_column_text(st, c);
                // A NULL column comes as a null pointer, from which no std::string can be built.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            out.push_back(std::move(row));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

std::string storedText(const std::string& path, const std::string& sql) {
    const auto rows = storedRows(path, sql);
    // A failed query gives "?" as well, since it leaves no rows; a NULL gives "".
    return rows.empty() || rows.front().empty() ? "?" : rows.front().front();
}

void storeTemplateWith(const std::string& path, const std::string& sql) {
    // This throws when `path` already exists, so the caller must name a new file.
    std::filesystem::copy_file(std::filesystem::path(bundleDir()) / "kv.db3", path);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << ": " << sql;
    sqlite3_close(db);
}

}  // namespace kvtest
