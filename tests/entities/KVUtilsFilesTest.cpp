/*
 * Checks the MIME type chosen from a file name and the emptying of a folder on a real temporary
 * directory. Deletion is recursive, keeps the folder itself and does not follow links.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/entities/KVUtils.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(KVUtilsFiles, MimeTypeByExtension) {
    // Case does not matter, and a bare "jpg" has no dot and so no extension. Other extensions,
    // such as gif, get the general binary type.
    const std::pair<const char*, const char*> cases[] = {{"PHOTO.JPG", "image/jpeg"},
                                                         {"a/b.jpeg", "image/jpeg"},
                                                         {"x.png", "image/png"},
                                                         {"x.Tif", "image/tiff"},
                                                         {"x.tiff", "image/tiff"},
                                                         {"x.gif", "application/octet-stream"},
                                                         {"jpg", "application/octet-stream"}};
    for (auto [name, mime] : cases) EXPECT_EQ(KVUtils::mimeForImageFile(name), mime) << name;
}

TEST(KVUtilsFiles, EmptiesFolderButKeepsIt) {
    kvtest::TempDir tmp;
    fs::path dir = tmp / "d";
    fs::create_directories(dir / "sub" / "deeper");
    std::ofstream(dir / "a.txt") << "a";
    std::ofstream(dir / "sub" / "deeper" / "b.txt") << "b";
    fs::path outside = tmp / "keep.txt";
    std::ofstream(outside) << "k";
    // The link's target lies outside the folder, so following it would delete a foreign file.
    fs::create_symlink(outside, dir / "link");
    EXPECT_TRUE(KVUtils::deleteContentOfDir(dir));
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(fs::exists(outside));  // a link goes, not what it points to
    EXPECT_TRUE(KVUtils::deleteContentOfDir(dir));
    // An already empty or missing folder counts as success.
    EXPECT_TRUE(KVUtils::deleteContentOfDir(tmp / "missing"));
}

}  // namespace
