/*
 * Builds user-file archives, good and bad, and checks what unpacking them into a file area reports
 * and leaves behind. The fixture makes its sources in a temporary directory: plain files, copies
 * of the template database altered by SQL, and archives packed from both. Each case is then handed
 * to KVReceivedFile::unpack with the area, the template and, in the first test, explicit size
 * budgets. The other tests cover a named pipe and a disk that runs full at different moments.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/entities/KVZip.h"
#include "Classes/shell/KVReceivedFile.h"
#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

using Outcome = KVReceivedFile::Outcome;

class KVReceivedFileTest : public ::testing::Test {
  protected:
    const std::filesystem::path model = std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3";
    kvtest::TempDir dir;
    // Numbers the files made, so several sources, databases and archives can lie side by side in
    // one directory.
    int made = 0;

    // A file of these bytes, by path.
    std::string source(const std::string& bytes) {
        const auto path = dir / ("src" + std::to_string(++made));
        EXPECT_TRUE(fnd::FileSystem::writeFileAtomically(path, bytes));
        return path.string();
    }
    // A copy of the template with the SQL run on it, by path.
    std::string database(const std::string& sql) {
        const auto path = dir / ("db" + std::to_string(++made) + ".db3");
        std::filesystem::copy_file(model, path);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the path is handed out, so the archive packs a finished file.
        sqlite3_close(db);
        return path.string();
    }
    std::filesystem::path archive(const KVZip::Entries& entries) {
        const auto path = dir / ("in" + std::to_string(++made) + ".kvf");
        // An entry pairs the name inside the archive with the path of the file to pack.
        EXPECT_TRUE(KVZip::writeArchive(path.string(), entries));
        return path;
    }
};

TEST_F(KVReceivedFileTest, UnpacksOnlyTheDatabaseAndPicturesWithinWhatAUserFileHolds) {
    // 4 << 20 is 4194304 bytes, twice the budget of 2 << 20 that the cases below are given.
    const std::string zeros(4 << 20, '\0');
    const auto whole = archive({{"kv.db3", database("")}, {"mexpics/p1.jpg", source("jpeg")}});
    auto cut = fnd::FileSystem::readFile(whole).value_or("");
    // Half of a valid archive: it begins like one but has lost its end, so it counts as damaged
    // and not as something other than an archive.
    cut.resize(cut.size() / 2);
    const std::string notZip = source("plain text");
    struct Case {
        const char* what;
        std::filesystem::path file;
        Outcome outcome;
    };
    // The same 4 MB are accepted as "fill.bin", which is not unpacked and so costs nothing, but
    // refused as a picture. The nested "mexpics/a/b" is left out without spoiling the file. The
    // blob of 8000000 bytes takes the database past its 2097152.
    const Case cases[] = {
        {"a user file with a picture", whole, Outcome::Ready},
        {"an entry no import uses, of 4 MB",
         archive(
             {{"kv.db3", database("")}, {"fill.bin", source(zeros)}, {"mexpics/a/b", source("x")}}),
         Outcome::Ready},
        {"a database past the budget",
         archive({{"kv.db3", database("INSERT INTO notes(note) VALUES(zeroblob(8000000))")}}),
         Outcome::TooLarge},
        {"pictures past the budget",
         archive({{"kv.db3", database("")}, {"mexpics/big.jpg", source(zeros)}}),
         Outcome::TooLarge},
        {"a truncated archive", source(cut), Outcome::Damaged},
        {"a database with a trigger",
         archive(
             {{"kv.db3",
               database(
                   "CREATE TRIGGER t AFTER INSERT ON exercise BEGIN DELETE FROM workout; END;")}}),
         Outcome::Damaged},
        {"a database of a newer version",
         archive({{"kv.db3", database("UPDATE dbprops SET value='9999' WHERE name='version'")}}),
         Outcome::Newer},
        {"no database", archive({{"notes.txt", source("hello")}}), Outcome::NoData},
        {"no archive", notZip, Outcome::NotArchive},
    };
    // One area serves all the cases in turn, so an unpacking also has to cope with what the one
    // before left there.
    const KVFileInfo area(201, (dir / "docs").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KVReceivedFile::unpack(c.file, area, model, {2 << 20, 2 << 20}), c.outcome);
        std::vector<std::string> unpacked;
        for (const auto& name : fnd::FileSystem::contents(area.path()))
            if (name != "kv.db3" && name != "mexpics") unpacked.push_back(name);
        EXPECT_EQ(unpacked, std::vector<std::string>{});
        const auto pictures = fnd::FileSystem::contents(area.pathPics());
        // Whatever the outcome, no picture but p1.jpg may appear: neither the nested entry nor the
        // one over the budget.
        EXPECT_TRUE(pictures.empty() || pictures == std::vector<std::string>{"p1.jpg"});
    }
    // The same file passes without explicit budgets as well, and its picture arrives byte for
    // byte.
    EXPECT_EQ(KVReceivedFile::unpack(whole, area, model), Outcome::Ready);
    EXPECT_EQ(fnd::FileSystem::readFile(std::filesystem::path(area.pathPics()) / "p1.jpg"), "jpeg");
}

// "Hand to program" may name a named pipe, which no one writes: it is no archive, at once.
TEST_F(KVReceivedFileTest, ANamedPipeIsNoArchive) {
    const auto pipe = dir / "in.kvf";
    // Opening a pipe for reading normally waits for a writer. Code that simply opened the file
    // would hang this test rather than fail it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const KVFileInfo area(201, (dir / "docs").string());
    EXPECT_EQ(KVReceivedFile::unpack(pipe, area, model), Outcome::NotArchive);
    EXPECT_FALSE(std::filesystem::exists(area.pathDb()));
}

// Whatever part of the unpacking finds the disk full, the file is said to lack room, not to
// be damaged.
TEST_F(KVReceivedFileTest, AnArchiveTheDiskHasNoRoomToUnpackIsSaidToLackRoom) {
    const auto whole = archive({{"kv.db3", database("")}, {"mexpics/p1.jpg", source("jpeg")}});
    const KVFileInfo area(201, (dir / "docs").string());
    // The archived database is an unchanged copy of the template, so its size is known. With no
    // room or half of it the database does not fit; with 2 bytes more than its size the database
    // fits, but the 4 bytes of "jpeg" do not.
    const auto databaseBytes = std::filesystem::file_size(model);
    for (const std::uint64_t room : {std::uint64_t{0}, databaseBytes / 2, databaseBytes + 2}) {
        SCOPED_TRACE(room);
        // The limit holds for one pass of the loop and ends with this object, so the unpacking
        // after the loop has room again and must succeed in the same area.
        const fnd::DiskRoom::Limit full(room);
        EXPECT_EQ(KVReceivedFile::unpack(whole, area, model), Outcome::NoRoom);
    }
    EXPECT_EQ(KVReceivedFile::unpack(whole, area, model), Outcome::Ready);
}

}  // namespace
