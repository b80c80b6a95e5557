/*
 * Builds user databases from a bundled template in temporary folders and checks what makeAt leaves
 * there. Where a file is expected, its language property and the name of exercise 1 are read back
 * through SQLite and compared with the bundled databases. The folder listing then shows whether
 * any other file was left beside it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "Classes/data/UserDbTemplate.h"
#include "Platform/foundation/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives the first column of the first row. A failed open, a failed prepare, no row and a NULL all
// end as "(none)", so a missing row can be told from an empty value. Opening read-only keeps
// SQLite from creating a database that isn't there.
std::string text(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    std::string value = "(none)";
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Finalizing must come before the close, since sqlite3_close refuses while a statement is
        // still open. Both calls accept null.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return value;
}

const fs::path kBundle = KV_BUNDLE_DIR;
const std::string kBench = "SELECT name FROM exercise WHERE id = 1";

TEST(UserDbTemplate, ANewFileIsNamedInTheInterfaceLanguageBeforeItsFirstOpen) {
    const kvtest::TempDir dir;
    const fs::path target = dir / "kv.db3";
    const fs::path german = kBundle / "de" / "kvstr.db3";
    ASSERT_TRUE(UserDbTemplate(kBundle / "kv.db3", german.string(), "de").makeAt(target));
    EXPECT_EQ(text(target, "SELECT value FROM dbprops WHERE name = 'lang'"), "de");
    EXPECT_EQ(text(target, kBench), text(german, kBench));
    EXPECT_NE(text(target, kBench), text(kBundle / "kv.db3", kBench));
    // Only the database itself is left in the folder.
    EXPECT_EQ(fnd::FileSystem::contents(dir.path()), std::vector<std::string>{"kv.db3"});
}

// The strings path points into the temporary folder, so the listing also shows that the absent
// file was not created by trying to open it.
TEST(UserDbTemplate, WithoutItsStringsTheFileKeepsTheTemplatesNamesForItsFirstOpen) {
    const kvtest::TempDir dir;
    const fs::path target = dir / "kv.db3";
    ASSERT_TRUE(
        UserDbTemplate(kBundle / "kv.db3", (dir / "missing.db3").string(), "de").makeAt(target));
    EXPECT_EQ(text(target, "SELECT value FROM dbprops WHERE name = 'lang'"), "");
    EXPECT_EQ(text(target, kBench), text(kBundle / "kv.db3", kBench));
    EXPECT_EQ(fnd::FileSystem::contents(dir.path()), std::vector<std::string>{"kv.db3"});
}

TEST(UserDbTemplate, AMissingTemplateLeavesNothingBehind) {
    const kvtest::TempDir dir;
    EXPECT_FALSE(UserDbTemplate(dir / "none.db3", "", "en").makeAt(dir / "kv.db3"));
    EXPECT_TRUE(fnd::FileSystem::contents(dir.path()).empty());
}

}  // namespace
