/*
 * Checks that PropertyList writes a dictionary of texts as an XML property list and reads it back
 * unchanged, and what happens with files that don't fit. A file that cannot be read as a
 * dictionary gives no value, while a single entry of another type is left out and the rest is
 * kept. Files are made in a temporary folder, some by hand through FileSystem to get contents that
 * write() would not produce.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/PropertyList.h"
#include "tests/foundation/FileLimit.h"
#include "tests/support/TempDir.h"

namespace {

using fnd::FileSystem;
using fnd::PropertyList;

TEST(PropertyList, RoundTripKeepsEveryText) {
    kvtest::TempDir dir;
    // The values include an empty text, characters that XML has to escape, and text outside ASCII.
    const PropertyList::Dictionary values{
        {"usr", "0"},         {"usrs", "a b|||"},         {"empty", ""},
        {"markup", "<&>\"'"}, {"unicode", "Zurück 日本"},
    };
    ASSERT_TRUE(PropertyList::write(dir / "prefs.plist", values));
    EXPECT_EQ(PropertyList::read(dir / "prefs.plist"), values);
    EXPECT_NE(FileSystem::readFile(dir / "prefs.plist")->find("<plist"), std::string::npos);
}

TEST(PropertyList, MissingOrDamagedFileReadsAsNotFound) {
    kvtest::TempDir dir;
    FileSystem::writeFileAtomically(dir / "empty.plist", "");
    FileSystem::writeFileAtomically(dir / "cut.plist",
                                    "<?xml version=\"1.0\"?><plist><dict><key>a");
    // This file is well-formed, but its top level is an array, so there is no dictionary to
    // return.
    FileSystem::writeFileAtomically(
        dir / "array.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>");
    fnd::LogCapture log;
    EXPECT_FALSE(PropertyList::read(dir / "missing.plist"));
    // A missing file is an ordinary case and logs nothing. This has to be checked before the
    // damaged files are read, since log collects their lines too.
    EXPECT_TRUE(log.lines().empty());
    for (const char* name : {"empty.plist", "cut.plist", "array.plist"}) {
        EXPECT_FALSE(PropertyList::read(dir / name)) << name;
    }
}

TEST(PropertyList, ValuesThatAreNotTextsAreSkipped) {
    kvtest::TempDir dir;
    FileSystem::writeFileAtomically(dir / "mixed.plist",
                                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                    "<key>a</key><string>1</string>"
                                    "<key>b</key><integer>2</integer>"
                                    "</dict></plist>");
    EXPECT_EQ(PropertyList::read(dir / "mixed.plist"), (PropertyList::Dictionary{{"a", "1"}}));
}

// Makes a write fail halfway by capping the file size, then checks that the old contents are still
// there and that no temporary file is left in the folder.
TEST(PropertyList, FailedWriteLeavesThePreviousFile) {
    kvtest::TempDir dir;
    const auto file = dir / "prefs.plist";
    ASSERT_TRUE(PropertyList::write(file, {{"usr", "1"}}));
    const auto before = FileSystem::readFile(file);
    fnd::LogCapture log;
    {
        // The limit is one byte above the present size, so the 4000 characters are what makes the
        // new file too large; changing "1" to "2" alone would fit.
        kvtest::FileSizeLimit limit(before->size() + 1);
        EXPECT_FALSE(PropertyList::write(file, {{"usr", "2"}, {"usrs", std::string(4000, 'x')}}));
    }
    EXPECT_EQ(PropertyList::read(file), (PropertyList::Dictionary{{"usr", "1"}}));
    EXPECT_EQ(FileSystem::contents(dir.path()), std::vector<std::string>{"prefs.plist"});
}

}  // namespace
