/*
 * Builds the surroundings the data tests run in: a temporary folder, a user file copied from the
 * bundle's template, and a KVModel opened on it. The other functions run SQL through that model or
 * write small databases of their own beside it.
 */
#include "tests/data/DataFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

DataFixture::DataFixture() {
    file = std::make_shared<KVFileInfo>(0, (dir / "docs").string());
    // Comes first because copy_file does not create missing folders.
    file->checkOrMakePaths();
    fs::copy_file(fs::path(KV_BUNDLE_DIR) / "kv.db3", file->pathDb());
    fs::create_directories(dir / "res");
    kv = std::make_unique<KVModel>(7, file, (dir / "kvstr.db3").string(), (dir / "res").string());
    kv->openUDbWithOptions(0);
}

// ASSERT_TRUE leaves only this function. The test is marked as failed but carries on with its next
// line.
void DataFixture::exec(const std::string& sql) {
    ASSERT_TRUE(kv->sqlExecStatement(sql)) << sql;
}

int DataFixture::count(const std::string& table, const std::string& where) {
    // -1 cannot be a real count, so a failed query does not pass for an empty table.
    return kv->sqlInt("SELECT COUNT(*) FROM " + table + " WHERE " + where, -1);
}

void DataFixture::makeDatabase(const std::string& path, const std::string& script) {
    KVModel maker(0, nullptr, "", "");
    ASSERT_TRUE(maker.switchToDb(path));
    maker.sqlExecScript(script);
}

void DataFixture::makeMetDictionary() {
    makeDatabase(
        kv->pathRes() + "/kvdic.db3",
        "CREATE TABLE metgrp (code TEXT, name TEXT, fit INTEGER);\n"
        "CREATE TABLE metitem (code TEXT, met REAL, fit INTEGER, parent TEXT, speed REAL);\n"
        "INSERT INTO metgrp VALUES ('3', 'Dancing', 0), ('1', 'Bicycling', 1);\n"
        "INSERT INTO metitem VALUES ('02080', 7.0, 1, '', 0), ('03015', 8.0, 1, '', 0),\n"
        "('03016', 9.0, 1, '03015', 12), ('03018', 11.0, 1, '03015', 6),\n"
        "('03017', 10.0, 0, '03015', 6), ('15733', 4.0, 1, '', 0),\n"
        "('02100', 2.5, 0, '', 0);\n");
    // Among the items, 03015 and 03016 alone get a name here.
    makeDatabase(kv->pathDbStr(),
                 "CREATE TABLE metgrp (code INTEGER, name TEXT);\n"
                 "CREATE TABLE metitem (code TEXT, name TEXT);\n"
                 "INSERT INTO metgrp VALUES (1, 'Radfahren');\n"
                 "INSERT INTO metitem VALUES ('03015', 'Laufen'), ('03016', 'Schnell laufen');\n");
}

void DataFixture::clearLibrary() {
    for (const char* table : {"muscle", "exercise", "exms", "workout", "wday", "wmove", "wset"}) {
        exec(std::string("DELETE FROM ") + table);
    }
}
