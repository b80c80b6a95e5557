/*
 * Checks the verdict UserDbCheck gives on a database file before it is taken as a user database.
 * Each case copies the template, changes the copy with SQL through a plain SQLite connection,
 * closes it and compares it with the template. Schema changes count as damage, while the version
 * decides between usable, newer and damaged. Two files that are no databases close the test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "Classes/data/UserDbCheck.h"
#include "Platform/foundation/FileSystem.h"
#include "tests/support/SchemaTraps.h"
#include "tests/support/TempDir.h"

namespace {

using Verdict = UserDbCheck::Verdict;

TEST(UserDbCheck, TakesOnlyTheTemplatesSchemaAtAVersionTheUpgradeKnows) {
    const std::filesystem::path model = std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3";
    // `sql` is run on a fresh copy of the template, so the cases do not build on one another;
    // empty text leaves the copy as it is.
    struct Case {
        const char* what;
        const char* sql;
        Verdict verdict;
    };
    // Held in a variable because the table below keeps only a pointer to its characters.
    const std::string trap = kvtest::sqliteNamedTrigger();
    // Version 60 is usable, 3 lies below the oldest version the upgrade starts from, and 9999 is
    // newer whether it stands in dbprops or in user_version. ANALYZE makes SQLite add its own
    // statistics table, which must not count as a foreign one although similarly named triggers
    // and views do.
    const Case cases[] = {
        {"the template itself", "", Verdict::Usable},
        {"an older version", "UPDATE dbprops SET value='60' WHERE name='version';",
         Verdict::Usable},
        {"a trigger and a view",
         "CREATE TRIGGER t AFTER INSERT ON exercise BEGIN DELETE FROM workout; END;"
         "CREATE TRIGGER w AFTER UPDATE ON wklog BEGIN DELETE FROM msr; END;"
         "CREATE VIEW v AS SELECT * FROM exercise;",
         Verdict::Damaged},
        {"a trigger loading an extension",
         "CREATE TRIGGER x AFTER INSERT ON dbprops BEGIN SELECT load_extension('/tmp/x.so'); END;",
         Verdict::Damaged},
        {"dropped tables", "DROP TABLE exercise; DROP TABLE workout;", Verdict::Damaged},
        {"a table of its own", "CREATE TABLE received (x INTEGER);", Verdict::Damaged},
        {"a column of its own", "ALTER TABLE msr ADD COLUMN x TEXT;", Verdict::Damaged},
        {"an index of its own", "CREATE INDEX ix ON msr(val);", Verdict::Damaged},
        {"a version the upgrade cannot start from",
         "UPDATE dbprops SET value='3' WHERE name='version';", Verdict::Damaged},
        {"no version row", "DELETE FROM dbprops WHERE name='version';", Verdict::Damaged},
        // Objects only SQLite may name "sqlite_...", written into the schema by hand: SQLite
        // loads them by their statements all the same.
        {"a trigger named as SQLite's statistics", trap.c_str(), Verdict::Damaged},
        {"a view named as SQLite's",
         "CREATE VIEW v AS SELECT * FROM exercise;"
         "PRAGMA writable_schema = ON;"
         "UPDATE sqlite_master SET name = 'sqlite_v', tbl_name = 'sqlite_v', "
         "sql = 'CREATE VIEW sqlite_v AS SELECT * FROM exercise' WHERE name = 'v';",
         Verdict::Damaged},
        {"a trigger named as SQLite's sequence table",
         "CREATE TRIGGER t AFTER INSERT ON wklog BEGIN DELETE FROM msr; END;"
         "PRAGMA writable_schema = ON;"
         "UPDATE sqlite_master SET name = 'sqlite_sequence', "
         "sql = replace(sql, 'TRIGGER t ', 'TRIGGER sqlite_sequence ') WHERE name = 't';",
         Verdict::Damaged},
        {"a trigger named as a key's index",
         "CREATE TRIGGER t AFTER INSERT ON wklog BEGIN DELETE FROM msr; END;"
         "PRAGMA writable_schema = ON;"
         "UPDATE sqlite_master SET name = 'sqlite_autoindex_wklog_9', "
         "sql = replace(sql, 'TRIGGER t ', 'TRIGGER sqlite_autoindex_wklog_9 ') "
         "WHERE name = 't';",
         Verdict::Damaged},
        {"statistics of its own", "ANALYZE;", Verdict::Usable},
        {"a newer version", "UPDATE dbprops SET value='9999' WHERE name='version';",
         Verdict::Newer},
        {"a newer stamp", "PRAGMA user_version = 9999;", Verdict::Newer},
    };
    kvtest::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so a running number gives each its own file: f1.db3, f2.db3
        // and so on. copy_file would fail on a name already in use.
        const auto db = dir.path() / ("f" + std::to_string(++n) + ".db3");
        std::filesystem::copy_file(model, db);
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        // sqlite3_exec runs all statements in the text, one after the other. Checking its result
        // makes sure that the case really produced the change it describes.
        EXPECT_EQ(sqlite3_exec(handle, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the check, so that the check opens a finished file with no other
        // connection on it.
        sqlite3_close(handle);
        EXPECT_EQ(UserDbCheck::check(db, model), c.verdict);
    }
    const auto text = dir.path() / "text.db3";
    // The text shares its first 15 characters with the header of a SQLite file, but a space stands
    // where the header has a zero byte. A matching beginning must not be enough.
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(text, "SQLite format 3 but not really"));
    EXPECT_EQ(UserDbCheck::check(text, model), Verdict::Unreadable);
    // A path without a file gives the same verdict as unreadable content, not an error of its own.
    EXPECT_EQ(UserDbCheck::check(dir.path() / "missing.db3", model), Verdict::Unreadable);
}

}  // namespace
