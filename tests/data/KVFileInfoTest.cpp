/*
 * Checks which folder a user file id maps to and how its picture and temporary folders are made on
 * disk. The name test only compares strings, while the others work in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/data/KVFileInfo.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

TEST(KVFileInfo, FolderNameFollowsTheId) {
    // Small ids give U and the id. From 200 on it is G and the id less 200, so 203 gives G3,
    // except for the fixed names of 201 and 202.
    struct Case {
        int idn;
        const char* folder;
    } cases[] = {{0, "U0"},    {49, "U49"},   {199, "U199"}, {200, "G0"},
                 {201, "UIN"}, {202, "UTMP"}, {203, "G3"}};
    for (const Case& c : cases) {
        KVFileInfo info(c.idn, "/root");
        EXPECT_EQ(info.path(), std::string("/root/") + c.folder);
        EXPECT_EQ(info.pathDb(), info.path() + "/kv.db3");
        EXPECT_EQ(info.pathTmp(), info.path() + "/tmp");
        EXPECT_EQ(info.pathPics(), info.path() + "/mexpics");
    }
}

TEST(KVFileInfo, MakesBothFoldersOnceAndNeverTheDatabase) {
    kvtest::TempDir dir;
    KVFileInfo info(3, dir.path().string());
    EXPECT_TRUE(info.checkOrMakePaths());
    EXPECT_TRUE(fs::is_directory(info.pathPics()));
    EXPECT_TRUE(fs::is_directory(info.pathTmp()));
    EXPECT_FALSE(fs::exists(info.pathDb()));
    EXPECT_TRUE(info.checkOrMakePaths());
}

TEST(KVFileInfo, StopsWhenThePictureFolderCannotBeMade) {
    kvtest::TempDir dir;
    KVFileInfo info(3, dir.path().string());
    fs::create_directories(info.path());
    // A plain file at this path keeps the picture folder from being made, and the call must then
    // leave no temporary folder either.
    std::ofstream(info.pathPics()) << "not a folder";
    EXPECT_FALSE(info.checkOrMakePaths());
    EXPECT_FALSE(fs::exists(info.pathTmp()));
}
