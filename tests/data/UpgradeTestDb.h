/*
 * Gives the upgrade tests a database they can alter freely: the constructor fixes clock, zone and
 * language, copies the template into a temporary folder and opens a model on the copy. The helpers
 * then change or read that copy through the model's current handle, so they follow it when it
 * switches files.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Platform/foundation/Bundle.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/TempDir.h"

namespace kvtest {

// A user file made from the bundle's template in a fixed zone, on a model whose resources are
// the bundle's (or, with `ownResources`, an empty folder the test fills with scripts).
class UpgradeTestDb : public ::testing::Test {
  protected:
    // The zone also picks the locale: German for Berlin, American English for any other.
    explicit UpgradeTestDb(bool ownResources = false, const std::string& zone = "Europe/Berlin")
        : calendar(zone == "Europe/Berlin" ? "de_DE" : "en_US", zone) {
        calendar.setNow(CalendarScope::local(2024, 6, 15, 12));
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::Bundle::main().setLanguage("en");
        file = std::make_shared<KVFileInfo>(0, (dir / "docs").string());
        file->checkOrMakePaths();
        // The folders must exist by now, as copy_file does not create them.
        std::filesystem::copy_file(std::string(KV_BUNDLE_DIR) + "/kv.db3", file->pathDb());
        std::string res = KV_BUNDLE_DIR;
        if (ownResources) {
            res = (dir / "res").string();
            std::filesystem::create_directories(res);
        }
        kv = std::make_unique<KVModel>(7, file, std::string(KV_BUNDLE_DIR) + "/kvstr.db3", res);
        kv->switchToDb(file->pathDb());
    }

    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    void exec(const std::string& sql) { ASSERT_TRUE(kv->sqlExecStatement(sql)) << sql; }
    int count(const std::string& sql) { return kv->sqlInt(sql, -1); }
    std::string text(const std::string& sql) {
        SqlStatement statement(kv->db(), sql);
        return statement.step() ? statement.columnText(0) : "<none>";
    }
    std::string version() { return text("SELECT value FROM dbprops WHERE name = 'version'"); }
    // Puts the file back to an older release's version.
    void setVersion(int v) {
        // Only the number changes. Tables and rows stay as in the template, so the upgrade steps
        // meet a file that already has the current form.
        exec("UPDATE dbprops SET value = '" + std::to_string(v) + "' WHERE name = 'version'");
    }
    void writeResource(const std::string& name, const std::string& content) {
        // The stream is a temporary that closes at the end of the statement, so the content is
        // written before a script is run.
        std::ofstream(std::filesystem::path(kv->pathRes()) / name) << content;
    }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Members are destroyed from the last to the first: the model goes before the folder its
    // database lies in, and the calendar goes last.
    CalendarScope calendar;
    TempDir dir;
    std::shared_ptr<KVFileInfo> file;
    std::unique_ptr<KVModel> kv;
};

}  // namespace kvtest
