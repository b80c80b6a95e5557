/*
 * Checks that KVZip unpacks archives, packs a single file and leaves no debris when something
 * fails. kvZipMake builds archives directly with minizip, so the tests can include entries that
 * writeArchive is not asked to make, such as links and paths with parent steps. Each test works in
 * a temporary folder. The disk-full test replaces the process-wide DiskRoom hook and observes the
 * default notification center, and has to undo both.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/entities/KVZip.h"
#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/NotificationCenter.h"
#include "tests/support/TempDir.h"

namespace {

// One archive entry. For a link, `bytes` holds the target path, not file content; a name ending in
// a slash with empty bytes makes a folder.
struct KVZipTestEntry {
    std::string name;
    std::string bytes;
    bool link = false;
};

// An archive written with minizip; a link entry is marked as a Unix symbolic link to `bytes`.
void kvZipMake(const std::filesystem::path& path, const std::vector<KVZipTestEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // The octal modes carry the file type as well as the permissions: 0120000 is a symbolic
        // link, 0100000 a regular file. Zip keeps the Unix mode in the upper 16 bits of the
        // external attributes, and the 3 << 8 passed below names Unix as the host system so that
        // readers interpret them that way. The negative window bits ask for raw deflate data,
        // which zip entries need.
        const unsigned long mode = e.link ? 0120777 : 0100644;
        info.external_fa = mode << 16;
        ASSERT_EQ(
            zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::string kvZipRead(const std::filesystem::path& path) {
    return fnd::FileSystem::readFile(path).value_or("<none>");
}

TEST(KVZip, UnpacksFilesAndFoldersAndPacksOneFile) {
    kvtest::TempDir dir;
    kvZipMake(dir / "in.zip", {{"kv.db3", "data"}, {"pics/", ""}, {"pics/a.jpg", "jpeg"}});
    const auto unpacked = KVZip::extract((dir / "in.zip").string(), (dir / "out").string());
    EXPECT_TRUE(unpacked.ok);
    // Of the three entries only the two files count; the folder entry "pics/" does not.
    EXPECT_EQ(unpacked.written, 2);
    EXPECT_EQ(kvZipRead(dir / "out" / "kv.db3"), "data");
    EXPECT_EQ(kvZipRead(dir / "out" / "pics" / "a.jpg"), "jpeg");

    // The second argument is the name inside the archive, so kv.db3 comes out again as page.html.
    ASSERT_TRUE(KVZip::writeArchive((dir / "one.zip").string(), "page.html",
                                    (dir / "out" / "kv.db3").string()));
    const auto again = KVZip::extract((dir / "one.zip").string(), (dir / "again").string());
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(kvZipRead(dir / "again" / "page.html"), "data");
    // A missing source must fail without leaving an archive under the target name.
    EXPECT_FALSE(KVZip::writeArchive((dir / "none.zip").string(), "x", (dir / "missing").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.zip"));
}

TEST(KVZip, EntriesThatWouldLeaveTheFolderAreNotUnpacked) {
    // The ways out of the folder: a leading parent step, one behind a harmless folder name, an
    // absolute path, a backslash as separator, and a link whose target lies outside.
    const KVZipTestEntry cases[] = {
        {"../evil.txt", "x"},  {"a/../../evil.txt", "x"},          {"/tmp/kvzip-evil.txt", "x"},
        {"..\\evil.txt", "x"}, {"link", "../../etc/passwd", true},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        kvtest::TempDir dir;
        kvZipMake(dir / "in.zip", {{"kv.db3", "data"}, bad});
        // Unpacking goes two levels down so that an escaping file would still land in the
        // temporary folder: from area/inner, both "../evil.txt" and "a/../../evil.txt" lead to
        // area/evil.txt.
        const auto unpacked =
            KVZip::extract((dir / "in.zip").string(), (dir / "area" / "inner").string());
        // A refused entry doesn't fail the archive: the good one is still written, and `refused`
        // counts the other.
        EXPECT_TRUE(unpacked.ok);
        EXPECT_EQ(unpacked.written, 1);
        EXPECT_EQ(unpacked.refused, 1);
        EXPECT_EQ(kvZipRead(dir / "area" / "inner" / "kv.db3"), "data");
        EXPECT_FALSE(std::filesystem::exists(dir / "area" / "evil.txt"));
        EXPECT_FALSE(std::filesystem::exists(dir / "evil.txt"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/kvzip-evil.txt"));
        EXPECT_FALSE(std::filesystem::is_symlink(dir / "area" / "inner" / "link"));
    }
}

TEST(KVZip, AnArchiveTheDiskHasNoRoomForIsNotLeftHalfWritten) {
    kvtest::TempDir dir;
    const auto source = dir / "page.html";
    // The formula scatters the byte values so that the deflated page still needs more than the
    // 2000 bytes granted below; 200,000 equal bytes would shrink to a few hundred and fit.
    std::string page(200000, '\0');
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<char>((i * 2654435761u) >> 13);
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(source, page));
    const auto archive = dir / "out.zip";
    bool told = false;
    // The observer writes to `told` by reference, so it has to be removed before the test returns.
    const auto token = fnd::NotificationCenter::defaultCenter().observe(
        fnd::DiskRoom::kFullNotification, nullptr, &told, [&](const auto&) { told = true; });
    // The room runs out in an entry's header or half-way through its bytes; until then no
    // piece of the archive is under its name.
    for (const auto& [before, room] : {std::pair{false, 10}, {false, 2000}, {true, 2000}}) {
        SCOPED_TRACE(before ? "over an archive written before" : "a new archive");
        SCOPED_TRACE(room);
        if (before) ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(archive, "before"));
        std::uint64_t left = room;
        bool underItsName = false;
        // The hook grants what is left: with 2000 bytes, requests of 1500 each get 1500, then 500,
        // then 0. Before granting, it looks whether new content already stands under the archive's
        // name.
        fnd::DiskRoom::setStandIn([&](std::size_t bytes) {
            const auto named = fnd::FileSystem::readFile(archive);
            underItsName = underItsName || (named && *named != "before");
            const auto granted = std::min<std::uint64_t>(bytes, left);
            left -= granted;
            return static_cast<std::size_t>(granted);
        });
        told = false;
        EXPECT_FALSE(KVZip::writeArchive(archive.string(), "page.html", source.string()));
        // The hook refers to locals of this round, so it must be gone before the round ends.
        fnd::DiskRoom::setStandIn(nullptr);
        EXPECT_TRUE(told);
        EXPECT_FALSE(underItsName);
        EXPECT_TRUE(fnd::FileSystem::readFile(archive) ==
                    (before ? std::optional<std::string>("before") : std::nullopt));
        // Only page.html and, in the last round, the old archive may remain; a leftover temporary
        // file would raise the count.
        EXPECT_EQ(fnd::FileSystem::contents(dir.path()).size(), before ? 2u : 1u);
    }
    fnd::NotificationCenter::defaultCenter().remove(token);
    // With room again the same call succeeds, so the failed attempts left nothing behind that
    // blocks it.
    ASSERT_TRUE(KVZip::writeArchive(archive.string(), "page.html", source.string()));
    const auto unpacked = dir / "unpacked";
    EXPECT_TRUE(KVZip::extract(archive.string(), unpacked.string()).ok);
    EXPECT_EQ(fnd::FileSystem::readFile(unpacked / "page.html"), page);
}

TEST(KVZip, AFileThatIsNoArchiveIsNotUnpacked) {
    kvtest::TempDir dir;
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(dir / "plain.zip", "not a zip"));
    const auto unpacked = KVZip::extract((dir / "plain.zip").string(), (dir / "out").string());
    EXPECT_FALSE(unpacked.ok);
    EXPECT_EQ(unpacked.written, 0);
    EXPECT_FALSE(KVZip::extract((dir / "missing.zip").string(), (dir / "out").string()).ok);
}

}  // namespace
