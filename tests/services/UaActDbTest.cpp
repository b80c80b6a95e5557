#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/services/KVUaActDb.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

void uaExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(UaActDb, BuiltInExercisesHaveTheirTypes) {
    KVUaActDb acts(KV_BUNDLE_DIR);
    struct Case {
        int exercise;
        int type;
    };
    // Running, treadmill, a barbell lift, a stretch, "Other activity", an unknown id.
    for (const auto& c :
         std::vector<Case>{{31, 100}, {41, 101}, {1, 230}, {84, 223}, {417, 2}, {99999, 2}}) {
        SCOPED_TRACE(c.exercise);
        EXPECT_EQ(acts.uaActIdnByExIdn(c.exercise), c.type);
    }
    const auto run = acts.uaActByIdn(100);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->name, "Run");
    EXPECT_EQ(run->kv, 31);
    EXPECT_EQ(run->parentIdn, 0);
    EXPECT_TRUE(run->hasChildren);
    const auto treadmill = acts.uaActByIdn(101);
    ASSERT_TRUE(treadmill);
    EXPECT_EQ(treadmill->parentIdn, 100);
    EXPECT_FALSE(treadmill->hasChildren);
    // Every type an exercise is exported as has its record.
    for (int exercise = 1; exercise < 500; ++exercise)
        EXPECT_TRUE(acts.uaActByIdn(acts.uaActIdnByExIdn(exercise))) << exercise;
}

TEST(UaActDb, RecordsAreReadOnceAndUnknownTypesAgain) {
    kvtest::TempDir dir;
    const auto file = dir / "ua.db3";
    uaExec(file,
           "CREATE TABLE act (id INTEGER PRIMARY KEY, parent INTEGER, haschildren INTEGER, "
           "kv INTEGER, name TEXT, iconlnk TEXT, met TEXT);"
           "CREATE TABLE kvua (kv INTEGER PRIMARY KEY, ua INTEGER);"
           "INSERT INTO act VALUES (5, 0, 0, 31, NULL, NULL, '8.0');");
    KVUaActDb acts(dir.path());
    const auto first = acts.uaActByIdn(5);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "");
    EXPECT_EQ(first->iconLnk, "");
    EXPECT_EQ(first->mets, "8.0");
    EXPECT_FALSE(acts.uaActByIdn(6));
    // Changed behind the open connection: the kept record stays, the unknown type is asked again.
    uaExec(file,
           "UPDATE act SET name = 'Run' WHERE id = 5;"
           "INSERT INTO act VALUES (6, 5, 0, 41, 'Treadmill', '', '');");
    EXPECT_EQ(acts.uaActByIdn(5), first);
    EXPECT_EQ(acts.uaActByIdn(5)->name, "");
    const auto second = acts.uaActByIdn(6);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "Treadmill");
}

TEST(UaActDb, MissingDatabaseLogsAndAnswersTheDefaults) {
    kvtest::TempDir dir;
    fnd::LogCapture log;
    KVUaActDb acts(dir.path());
    EXPECT_EQ(acts.uaActIdnByExIdn(31), 2);
    EXPECT_FALSE(acts.uaActByIdn(100));
    EXPECT_TRUE(log.contains("Error: failed to open database with message '"));
    EXPECT_TRUE(log.contains("UA db error: failed to prepare statement with message '"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ua.db3"));
}

}  // namespace
