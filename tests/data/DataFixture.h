#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/data/KVModel.h"
#include "tests/support/TempDir.h"

// A user file made from the bundle's template database in a temporary folder, opened without
// any of the start-up steps.
class DataFixture : public ::testing::Test {
  protected:
    DataFixture();

    // Runs a statement that the test relies on; a failure fails the test.
    void exec(const std::string& sql);
    int count(const std::string& table, const std::string& where = "1");
    // Empties the built-in muscles, exercises and routines, for tests that bring their own.
    void clearLibrary();
    static void makeDatabase(const std::string& path, const std::string& script);
    // A small MET dictionary in the resource folder and its names in the strings database:
    // 02080 (7.0), 03015 (8.0, variants 03017 and 03018 at 6 km/h, 03016 at 12 km/h),
    // 15733 (4.0), 02100 (2.5).
    void makeMetDictionary();

    kvtest::TempDir dir;
    std::shared_ptr<KVFileInfo> file;
    std::unique_ptr<KVModel> kv;
};
