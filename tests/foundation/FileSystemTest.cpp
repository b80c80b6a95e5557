/*
 * Checks the file helpers on real files in temporary folders: atomic writes, copies, moves,
 * removals and the permissions they leave. Failures are provoked by a process-wide file size
 * limit, by a pretended lack of disk room and by missing or wrong paths. After a failure the tests
 * look for the same things: the old content is whole, no partial file lies beside it, and the
 * failure was logged or announced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/NotificationCenter.h"
#include "tests/foundation/FileLimit.h"
#include "tests/support/TempDir.h"

namespace {

using fnd::FileSystem;

TEST(FileSystem, AtomicWriteReplacesTheFileWithTheGivenMode) {
    kvtest::TempDir dir;
    const auto file = dir / "data.txt";
    ASSERT_TRUE(FileSystem::writeFileAtomically(file, "old"));
    ASSERT_TRUE(FileSystem::writeFileAtomically(
        file, "new", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
    EXPECT_EQ(FileSystem::readFile(file), "new");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The listing shows that no temporary file of the write was left beside the target.
    EXPECT_EQ(FileSystem::contents(dir.path()), std::vector<std::string>{"data.txt"});
}

// Gives only the permission bits, or 0 when the path cannot be read, so a missing file fails the
// comparison with 0600.
unsigned fileSystemMode(const std::filesystem::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The person's files are no other local user's to read, whoever could read their source.
TEST(FileSystem, WrittenAndCopiedFilesAreTheOwnersAlone) {
    kvtest::TempDir dir;
    const auto source = dir / "source.txt";
    // The source can be read by everyone, so a 0600 on the copy cannot have come from it.
    ASSERT_TRUE(FileSystem::writeFileAtomically(source, "x", std::filesystem::perms(0644)));
    ASSERT_TRUE(FileSystem::createFolders(dir / "folder"));
    ASSERT_TRUE(FileSystem::copyFile(source, dir / "folder" / "in.txt"));
    ASSERT_TRUE(FileSystem::writeFileAtomically(dir / "written.txt", "x"));
    ASSERT_TRUE(FileSystem::copyFile(source, dir / "copied.txt"));
    // The copy in the folder is already 0600. It is opened up again, or the folder copy would
    // prove nothing.
    std::filesystem::permissions(dir / "folder" / "in.txt", std::filesystem::perms(0644));
    ASSERT_TRUE(FileSystem::copyFolder(dir / "folder", dir / "copy"));
    for (const char* name : {"written.txt", "copied.txt", "copy/in.txt"})
        EXPECT_EQ(fileSystemMode(dir / name), 0600u) << name;
}

TEST(DocumentsFolder, IsKeptToItsOwnerWithAllThatIsMadeInIt) {
    kvtest::TempDir dir;
    const auto documents = dir / "Documents";
    ASSERT_TRUE(FileSystem::createFolders(documents));
    std::filesystem::permissions(documents, std::filesystem::perms(0755));
    // Fixes the usual mask, so the result does not depend on the environment, and keeps the old
    // one to put back.
    const mode_t before = ::umask(022);
    ASSERT_TRUE(fnd::DocumentsFolder::makePrivate(documents));
    // These are made with plain library calls, not FileSystem. They come out as 0700 and 0600
    // because makePrivate also tightened the process's mask, which is why the mask is restored
    // afterwards.
    std::filesystem::create_directories(documents / "U0" / "tmp");
    std::ofstream(documents / "U0" / "kv.db3") << "x";
    ::umask(before);
    EXPECT_EQ(fileSystemMode(documents), 0700u);
    EXPECT_EQ(fileSystemMode(documents / "U0" / "tmp"), 0700u);
    EXPECT_EQ(fileSystemMode(documents / "U0" / "kv.db3"), 0600u);
    // A folder that does not exist yet is created, private from the start.
    EXPECT_TRUE(fnd::DocumentsFolder::makePrivate(dir / "new"));
    ::umask(before);
    EXPECT_EQ(fileSystemMode(dir / "new"), 0700u);
}

TEST(FileSystem, FailedAtomicWriteLeavesTheOldFileAndNoLeftovers) {
    kvtest::TempDir dir;
    const auto file = dir / "data.txt";
    ASSERT_TRUE(FileSystem::writeFileAtomically(file, "old"));
    fnd::LogCapture log;
    {
        // The limit holds for the whole process, so its scope covers just the one write: 1000
        // bytes against 16.
        kvtest::FileSizeLimit limit(16);
        EXPECT_FALSE(FileSystem::writeFileAtomically(file, std::string(1000, 'x')));
    }
    EXPECT_EQ(FileSystem::readFile(file), "old");
    EXPECT_EQ(FileSystem::contents(dir.path()), std::vector<std::string>{"data.txt"});
    EXPECT_TRUE(log.contains("data.txt"));
}

// A write or a copy the disk has no room for leaves the old file whole and no piece of the new
// one, and is told as a lack of room.
TEST(FileSystem, WritesWithoutRoomKeepTheOldFileAndSaySo) {
    kvtest::TempDir dir;
    const auto file = dir / "data.txt";
    const auto source = dir / "source.txt";
    ASSERT_TRUE(FileSystem::writeFileAtomically(file, "old"));
    ASSERT_TRUE(FileSystem::writeFileAtomically(source, std::string(100000, 'x')));
    std::vector<std::string> full;
    // The address of full identifies the observer, and the callback writes into full by reference,
    // so the observer is removed while full still exists.
    const auto token = fnd::NotificationCenter::defaultCenter().observe(
        fnd::DiskRoom::kFullNotification, nullptr, &full,
        [&](const auto& n) { full.push_back(n.userInfo.at("file")); });
    {
        // Both 2000 and 100000 bytes are more than the 1000 allowed here.
        const fnd::DiskRoom::Limit limit(1000);
        EXPECT_FALSE(FileSystem::writeFileAtomically(file, std::string(2000, 'y')));
        EXPECT_FALSE(FileSystem::copyFile(source, file));
    }
    fnd::NotificationCenter::defaultCenter().remove(token);
    EXPECT_EQ(FileSystem::readFile(file), "old");
    EXPECT_EQ(FileSystem::contents(dir.path()),
              (std::vector<std::string>{"data.txt", "source.txt"}));
    // Two failures give two notices, and the copy names its target, not its source.
    EXPECT_EQ(full, (std::vector<std::string>{file.string(), file.string()}));
    // With the limit gone the same copy succeeds, so nothing of the failed attempts stands in its
    // way.
    EXPECT_TRUE(FileSystem::copyFile(source, file));
    EXPECT_EQ(FileSystem::readFile(file), FileSystem::readFile(source));
}

// Counts log lines to tell a failure from a harmless absence: five failed calls and the listing of
// a plain file make six, and the successful write adds none.
TEST(FileSystem, FailuresAreReportedNotThrown) {
    kvtest::TempDir dir;
    fnd::LogCapture log;
    EXPECT_FALSE(FileSystem::readFile(dir / "missing"));
    EXPECT_FALSE(FileSystem::readFile(dir.path()));
    EXPECT_FALSE(FileSystem::copyFile(dir / "missing", dir / "copy"));
    EXPECT_FALSE(FileSystem::move(dir / "missing", dir / "moved"));
    EXPECT_FALSE(FileSystem::writeFileAtomically(dir / "no" / "folder", "x"));
    ASSERT_TRUE(FileSystem::writeFileAtomically(dir / "plain", "x"));
    // Listing a file gives the same empty result as a missing folder, but only the file is logged
    // as a failure.
    EXPECT_TRUE(FileSystem::contents(dir / "plain").empty());
    EXPECT_EQ(log.lines().size(), 6u);
    // Nothing there is no failure: a folder not made yet lists empty, a removal is done.
    EXPECT_TRUE(FileSystem::contents(dir / "missing").empty());
    EXPECT_TRUE(FileSystem::removeContents(dir / "missing"));
    EXPECT_TRUE(FileSystem::remove(dir / "missing"));
    EXPECT_EQ(log.lines().size(), 6u);
}

TEST(FileSystem, FolderOperations) {
    kvtest::TempDir dir;
    const auto nested = dir / "a" / "b";
    ASSERT_TRUE(FileSystem::createFolders(nested));
    ASSERT_TRUE(FileSystem::writeFileAtomically(nested / "f", "1"));
    ASSERT_TRUE(FileSystem::copyFile(nested / "f", dir / "a" / "g"));
    ASSERT_TRUE(FileSystem::copyFile(nested / "f", dir / "a" / "g"));  // replaces
    ASSERT_TRUE(FileSystem::move(dir / "a" / "g", dir / "h"));
    EXPECT_EQ(FileSystem::readFile(dir / "h"), "1");
    // The move took g away, so only the folder b is left.
    EXPECT_EQ(FileSystem::contents(dir / "a"), std::vector<std::string>{"b"});
    // Empties the folder, b and its file included, but keeps the folder itself; remove below takes
    // that too.
    ASSERT_TRUE(FileSystem::removeContents(dir / "a"));
    EXPECT_TRUE(FileSystem::isFolder(dir / "a"));
    EXPECT_TRUE(FileSystem::contents(dir / "a").empty());
    ASSERT_TRUE(FileSystem::remove(dir / "a"));
    EXPECT_FALSE(FileSystem::exists(dir / "a"));
}

}  // namespace
