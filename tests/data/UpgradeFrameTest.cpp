/*
 * Runs the whole upgrade through updateDbIfNeeded on a copy of the template and checks the
 * returned text, the version left behind and the file the model's handle is on. The upgrade works
 * on a copy in the temp folder, replaces the user file with it and switches back. A fault hook
 * makes one of these stages fail at a time, to show what the user file holds afterwards.
 */
#include <sqlite3.h>

#include <filesystem>

#include "Classes/data/KVModel.h"
#include "Classes/data/UpgradeStore.h"
#include "tests/data/UpgradeTestDb.h"

namespace {

namespace fs = std::filesystem;
using Stage = UpgradeStore::UpgradeStage;

class UpgradeFrame : public kvtest::UpgradeTestDb {
  protected:
    std::string tmpCopy() const { return (fs::path(file->pathTmp()) / "tmp.db3").string(); }
    // SQLite itself reports which file the handle has open. Only its last part is kept, so the
    // result can be compared with "kv.db3"; a model without a handle gives "<closed>".
    std::string mainDb() {
        sqlite3* handle = kv->db();
        if (!handle) return "<closed>";
        return fs::path(sqlite3_db_filename(handle, "main")).filename().string();
    }
};

TEST_F(UpgradeFrame, CurrentDatabaseIsNotCopied) {
    EXPECT_EQ(kv->upgrade().updateDbIfNeeded(), std::nullopt);
    EXPECT_FALSE(fs::exists(tmpCopy()));
}

TEST_F(UpgradeFrame, OlderDatabaseEndsAtTheCurrentVersionOnTheUserFile) {
    setVersion(27);
    // With these rows gone, the count at the end can only be above zero if the upgrade put the
    // rows of exercise 1 back.
    exec("DELETE FROM exms WHERE ex IN (1, 2)");
    EXPECT_EQ(kv->upgrade().updateDbIfNeeded(), std::nullopt);
    EXPECT_EQ(mainDb(), "kv.db3");
    EXPECT_EQ(version(), "79");
    EXPECT_EQ(text("SELECT value FROM dbprops WHERE name = 'lang'"), "");
    EXPECT_GT(count("SELECT COUNT(*) FROM exms WHERE ex = 1"), 0);
}

TEST_F(UpgradeFrame, MissingVersionIsTooOldAndLeavesTheFile) {
    exec("DELETE FROM dbprops WHERE name = 'version'");
    kv->switchToDb(file->pathDb());
    std::string before = bytesOf(file->pathDb());
    EXPECT_EQ(kv->upgrade().updateDbIfNeeded(), "Db version is too old");
    EXPECT_EQ(mainDb(), "kv.db3");
    EXPECT_EQ(bytesOf(file->pathDb()), before);
}

struct FrameFault {
    Stage stage;
    const char* reason;
    const char* handleOn;
    bool userFileUnchanged;
};

// The first three stages fail before the user file is replaced, so the handle ends on an unchanged
// kv.db3. SwitchBack fails after the replacement, which leaves the handle closed and new content
// in the file.
const FrameFault kFaults[] = {
    {Stage::CopyToTmp, "File copy", "kv.db3", true},
    {Stage::SwitchToTmp, "Db switching", "kv.db3", true},
    {Stage::ReplaceUserFile, "File copy", "kv.db3", true},
    {Stage::SwitchBack, "Db switching", "<closed>", false},
};

TEST_F(UpgradeFrame, FailureAtEachStageKeepsTheUserFileWhole) {
    setVersion(60);
    for (const FrameFault& fault : kFaults) {
        SCOPED_TRACE(fault.reason);
        kv->switchToDb(file->pathDb());
        std::string before = bytesOf(file->pathDb());
        kv->upgrade().setUpgradeFaultForTesting([&](Stage stage) { return stage == fault.stage; });
        EXPECT_EQ(kv->upgrade().updateDbIfNeeded(), fault.reason);
        EXPECT_EQ(mainDb(), fault.handleOn);
        if (fault.userFileUnchanged) {
            EXPECT_EQ(bytesOf(file->pathDb()), before);
        }
        // Once the user's file is replaced, the upgraded copy is its content.
        if (fault.stage == Stage::SwitchBack) {
            // The failed switch left no open handle, and version() needs one.
            kv->switchToDb(file->pathDb());
            EXPECT_EQ(version(), "79");
            setVersion(60);
        }
        if (fault.stage == Stage::ReplaceUserFile) {
            EXPECT_EQ(version(), "60");  // the user's own file, not upgraded
        }
    }
}

}  // namespace
