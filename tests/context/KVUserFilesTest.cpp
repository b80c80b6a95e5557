/*
 * Checks the titles, badges and menus that KVUserFiles derives from three inputs: the user slots,
 * the number of the open file and whether a friend's database exists in the documents folder. The
 * fixture holds the slots and a temporary folder; tests fill them first and then ask a KVUserFiles
 * built from that state. Files count from 0 inside and from 1 in the texts.
 */
#include "Classes/context/KVUserFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/data/KVFileInfo.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUserInfo.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

class KVUserFilesTest : public ::testing::Test {
  protected:
    // The expectations are literal texts, so the resource path and the language are set before
    // each test body runs.
    KVUserFilesTest() {
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        AppShared::setLang(0);
    }

    // Replaces whatever the slot held, so names given earlier are lost. The returned reference
    // belongs to the slot and ends with the next call for the same id.
    KVUserInfo& enable(int id, const std::string& fname = "", const std::string& lname = "") {
        slots[id] = std::make_shared<KVUserInfo>(id);
        slots[id]->enabled = true;
        slots[id]->fname = fname;
        slots[id]->lname = lname;
        return *slots[id];
    }
    // The folders must be made first, since an output stream creates the file but not its
    // directories. A failed assertion leaves only this helper, not the calling test.
    void makeFriendData() {
        const KVFileInfo file(KVPrefs::kFriendSlot, docs.path().string());
        ASSERT_TRUE(file.checkOrMakePaths());
        std::ofstream(file.pathDb()) << "db";
    }
    // Builds a new object at each call, so a test can change the slots or the open file between
    // two checks.
    KVUserFiles files(int openFileId = 0) const {
        return KVUserFiles(slots, docs.path().string(), openFileId);
    }

    kvtest::TempDir docs;
    KVPrefs::UserSlots slots;
};

TEST_F(KVUserFilesTest, FileTabNamesByMarkNumberAndName) {
    enable(0, "Anna", "Berg");
    enable(1);
    enable(3, "Maximilian-Alexander", "Konstantinopoulos");
    slots[2] = std::make_shared<KVUserInfo>(2);
    slots[2]->fname = "Off";
    struct Case {
        int id;
        bool checkCurrent, hideDisabled, fileWord;
        int maxChars;
        std::string name;
    };
    // File 0 is open, so only it can carry the mark, and only with checkCurrent. Slot 2 is
    // disabled: its name shows just when hideDisabled is false. Slot 4 doesn't exist and gives the
    // bare number. In the last row the names are cut to 10 and 9 letters, which with the space
    // make 20; the dots come on top.
    const std::vector<Case> cases{
        {0, true, true, false, 20, "✓1: Anna Berg"},
        {0, false, true, true, 20, "File 1: Anna Berg"},
        {1, true, true, false, 20, "2: (no name)"},
        {2, true, true, false, 20, "3"},
        {2, true, false, false, 20, "3: Off"},
        {4, true, false, true, 20, "File 5"},
        {3, false, true, false, 20, "4: Maximilian... Konstanti..."},
    };
    const auto userFiles = files(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            userFiles.fileTabName(c.id, c.checkCurrent, c.hideDisabled, c.fileWord, c.maxChars),
            c.name);
    }
}

TEST_F(KVUserFilesTest, CurrentTitleAndBadgeFollowTheEnabledFilesAndTheFriendsData) {
    enable(0, "Anna");
    // With a single enabled file and no friend's data there is nothing to tell apart, hence no
    // title and no badge.
    EXPECT_EQ(files(0).currentFileTabName(20), std::nullopt);
    EXPECT_EQ(files(0).currentFileTabChar(), "");

    enable(4, "Ben");
    EXPECT_EQ(files(0).currentFileTabName(20), "1: Anna");
    EXPECT_EQ(files(4).currentFileTabChar(), "5");
    // A missing name leaves the number alone here, whereas fileTabName writes "(no name)".
    slots[4]->fname.clear();
    EXPECT_EQ(files(4).currentFileTabName(20), "5");

    slots[4]->enabled = false;
    makeFriendData();
    // One enabled file is left again, but the friend's data now calls for a title, which names the
    // owner's side instead of a number.
    EXPECT_EQ(files(0).currentFileTabName(20), "My data");
    slots[KVPrefs::kFriendSlot] = std::make_shared<KVUserInfo>(KVPrefs::kFriendSlot);
    slots[KVPrefs::kFriendSlot]->fname = "Carl";
    EXPECT_EQ(files(KVPrefs::kFriendSlot).currentFileTabName(20), "Carl");
    EXPECT_EQ(files(KVPrefs::kFriendSlot).currentFileTabChar(), "+");
}

TEST_F(KVUserFilesTest, UnusedFileIsTheFirstFreeSlotAndNoneWhenAllAreUsed) {
    enable(0);
    enable(1);
    // A slot that exists but is not enabled counts as free.
    slots[2] = std::make_shared<KVUserInfo>(2);
    EXPECT_EQ(files().unusedFile(), 2);
    for (int i = 0; i < KVUserFiles::kUserFiles; ++i) enable(i);
    EXPECT_EQ(files().unusedFile(), -1);
    // With all slots enabled, leaving out file 7 gives 49, so 50 user files are expected.
    EXPECT_EQ(files().enabledUserInfosExcept(7).size(), 49u);
}

TEST_F(KVUserFilesTest, FileMenusByFriendsDataAndEnabledFiles) {
    struct Case {
        std::vector<int> enabled;
        bool friendData;
        int tag;
        std::optional<std::string> destructive;
        std::vector<std::string> others;
    };
    // A friend's database switches the tag from 4 to 3 and adds the entries to delete and open it.
    // Beside it a single own file reads "Open my data", while several are listed by number. The
    // asterisks appear because these cases have no friend slot to take a name from.
    const std::vector<Case> cases{
        {{0}, false, 4, std::nullopt, {"✓1: (no name)"}},
        {{0, 2, 5}, false, 4, std::nullopt, {"✓1: (no name)", "3: (no name)", "6: (no name)"}},
        {{0}, true, 3, "Delete data of ***", {"Open data of ***", "Open my data"}},
        {{0, 2, 5},
         true,
         3,
         "Delete data of ***",
         {"Open data of ***", "✓1: (no name)", "3: (no name)", "6: (no name)"}},
        {{}, true, 3, "Delete data of ***", {"Open data of ***"}},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's friend database from showing up in the next.
        kvtest::TempDir folder;
        KVPrefs::UserSlots fresh;
        for (int id : c.enabled) {
            fresh[id] = std::make_shared<KVUserInfo>(id);
            fresh[id]->enabled = true;
        }
        if (c.friendData) {
            const KVFileInfo file(KVPrefs::kFriendSlot, folder.path().string());
            ASSERT_TRUE(file.checkOrMakePaths());
            std::ofstream(file.pathDb()) << "db";
        }
        const auto menu = KVUserFiles(fresh, folder.path().string(), 0).fileMenu();
        EXPECT_EQ(menu.tag, c.tag);
        EXPECT_EQ(menu.destructive, c.destructive);
        EXPECT_EQ(menu.others, c.others);
    }
}

TEST_F(KVUserFilesTest, FriendsDataOpenIsMarkedAndNamed) {
    enable(0);
    makeFriendData();
    slots[KVPrefs::kFriendSlot] = std::make_shared<KVUserInfo>(KVPrefs::kFriendSlot);
    slots[KVPrefs::kFriendSlot]->fname = "Carl";
    const auto menu = files(KVPrefs::kFriendSlot).fileMenu();
    EXPECT_EQ(menu.destructive, "Delete data of Carl");
    // The mark moves from the own files to the friend's entry when that slot is the open one.
    EXPECT_EQ(menu.others.front(), "✓Open data of Carl");
}

TEST_F(KVUserFilesTest, MenuChoicesNameTheirFiles) {
    enable(0);
    enable(3);
    enable(7);
    const auto userFiles = files();
    struct Case {
        int tag;
        std::int64_t index;
        std::optional<int> file;
    };
    // Under tag 3 the friend's data is index 1 and the enabled files 0, 3 and 7 start at 2, so
    // index 4 means file 7. Under tag 4 they start at 0, so file 7 is index 2. Past the end, tag 3
    // gives file 0 and tag 4 gives nothing.
    const std::vector<Case> cases{
        {3, 1, KVPrefs::kFriendSlot}, {3, 2, 0}, {3, 4, 7}, {3, 5, 0}, {4, 0, 0}, {4, 2, 7},
        {4, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + "/" + std::to_string(c.index));
        EXPECT_EQ(userFiles.fileMenuChoice(c.tag, c.index), c.file);
    }
    const auto copy = userFiles.copyToMenu(3);
    EXPECT_EQ(copy.destructive, "New file");
    EXPECT_EQ(copy.others, (std::vector<std::string>{"Copy: ✓1: (no name)", "Copy: 8: (no name)"}));
    // Index 0 is "New file" and has no source. The target, 3, is left out of the list, so index 2
    // is file 7 and index 3 is past the end.
    EXPECT_EQ(userFiles.copySource(3, 0), std::nullopt);
    EXPECT_EQ(userFiles.copySource(3, 2), 7);
    EXPECT_EQ(userFiles.copySource(3, 3), std::nullopt);
}

}  // namespace
