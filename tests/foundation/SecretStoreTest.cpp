/*
 * Checks that the memory and file stores behave alike through the SecretStore interface, and that
 * the file store keeps its contents private to the user. The file tests look at permission bits,
 * reopen the folder with a new store, and read the captured log for leaked values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/stat.h>

#include "Platform/foundation/FileSecretStore.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/MemorySecretStore.h"
#include "tests/support/TempDir.h"

namespace {

using fnd::FileSecretStore;
using fnd::SecretStore;

// Masks out the file type and keeps the permission bits. If stat fails, the zeroed struct gives 0,
// which matches none of the expected modes.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(SecretStore, GetSetRemoveOnEveryStore) {
    kvtest::TempDir dir;
    fnd::MemorySecretStore memory;
    FileSecretStore file(dir / "secure");
    for (SecretStore* store :
         {static_cast<SecretStore*>(&memory), static_cast<SecretStore*>(&file)}) {
        EXPECT_FALSE(store->get("rkat"));
        EXPECT_TRUE(store->set("rkat", "token-1"));
        EXPECT_TRUE(store->set("rkat", "token-2"));
        // An empty secret is a stored value and has to come back as one, distinct from a missing
        // key.
        EXPECT_TRUE(store->set("gstwp", ""));
        EXPECT_EQ(store->get("rkat"), "token-2");
        EXPECT_EQ(store->get("gstwp"), "");
        EXPECT_TRUE(store->remove("rkat"));
        // Removing a key that is already gone counts as success.
        EXPECT_TRUE(store->remove("rkat"));
        EXPECT_FALSE(store->get("rkat"));
    }
}

TEST(FileSecretStore, SecretsSurviveInPrivateFilesAndStayOutOfTheLog) {
    kvtest::TempDir dir;
    const auto folder = dir / "secure";
    // Starts before the first store is opened, so lines logged while writing are searched as well.
    fnd::LogCapture log;
    {
        FileSecretStore store(folder);
        ASSERT_TRUE(store.set("uaat", "s3cr3t-value"));
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(store.filePath()), 0600u);
    }
    FileSecretStore reopened(folder);
    EXPECT_EQ(reopened.get("uaat"), "s3cr3t-value");

    fnd::FileSystem::writeFileAtomically(reopened.filePath(), R"({"uaat": "s3cr3t-value", )");
    // A new store is opened so that the cut-off file is read afresh. It has to report the damage
    // without quoting the text it failed to read.
    FileSecretStore damaged(folder);
    EXPECT_FALSE(damaged.get("uaat"));
    EXPECT_TRUE(log.contains("damaged"));
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

TEST(SecretStore, CurrentStoreCanBeReplaced) {
    fnd::MemorySecretStore mine;
    SecretStore::setCurrent(&mine);
    SecretStore::current().set("gstmp", "x");
    EXPECT_EQ(mine.get("gstmp"), "x");
    // The store was installed by pointer and lives on this test's stack, so it has to be taken out
    // before the test returns. Null brings back a store other than mine.
    SecretStore::setCurrent(nullptr);
    EXPECT_NE(&SecretStore::current(), &mine);
}

}  // namespace
