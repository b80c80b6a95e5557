/*
 * Tests how the application keeps several user files and the friend's data: the badge with the
 * file number, the file menu, switching, copying and deleting, and what a switch must clear. The
 * fixture fills profile slots in the preferences and makes databases in a documents folder, then
 * works through the application's calls and the alert sheets they present. A switch happens a
 * moment after it is asked for, so a test advances the loop before it looks at the open file. The
 * last tests leave traces of one file in shared state and check that the next file starts without
 * them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/HistorySelection.h"
#include "Classes/measure/MeasureScreenOpeners.h"
#include "Classes/measure/MeasureSelection.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/UserPTEditController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "tests/myapp/AppStrap.h"
#include "tests/myapp/MyAppTest.h"

namespace {

class FilesTest : public MyAppTest {
  protected:
    // Puts a new profile in the slot, so whatever the slot held is replaced. No database is made;
    // a test that needs one calls makeDb as well.
    void enable(int id, const std::string& fname = "") {
        auto& slot = app->prefs().userInfos[id];
        slot = std::make_shared<KVUserInfo>(id);
        slot->enabled = true;
        slot->fname = fname;
    }
    KVFileInfo file(int id) const { return KVFileInfo(id, docs.path().string()); }
    void makeDb(int id) { ASSERT_TRUE(app->checkOrMakeWritableDb(file(id))); }
    // A screen with a navigation bar on top of the home screen.
    std::shared_ptr<KVPlaceholderController> pushScreen() {
        auto screen = std::make_shared<KVPlaceholderController>("Screen", 0, "");
        // The title matters to the badge test, which measures from the title button set up here.
        app->navigationItem(screen->navigationItem(), "Bench press", 0, 2, nullptr);
        app->addViewController(screen);
        loop.runUntilIdle();
        return screen;
    }
    // Null when nothing is presented or when it is not an alert, such as the profile editor.
    ui::AlertController* shownSheet() const {
        return dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    }
    std::vector<std::string> titles(const ui::AlertController& sheet) const {
        std::vector<std::string> out;
        for (const auto& action : sheet.actions()) out.push_back(action.title);
        return out;
    }
    // The index counts the actions in the order titles() gives. Running until idle handles the
    // answer but does not wait for the delayed switch, so callers that expect another file advance
    // the loop afterwards.
    void answer(size_t index) {
        auto* sheet = shownSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->answer(index));
        loop.runUntilIdle();
    }
    int openFile() const { return app->fileInfo()->idn(); }
};

TEST_F(FilesTest, BadgeShowsTheOpenFileOnlyWithSeveralFilesOrTheFriendsData) {
    ASSERT_TRUE(launch());
    pushScreen();
    app->showFileNum();
    // With file 0 alone there is nothing to tell apart, so both the badge and the tab name stay
    // empty.
    EXPECT_TRUE(app->lblFileNumNav()->isHidden());
    EXPECT_EQ(app->currentFileTabNameWithMaxChars(20), "");

    enable(1, "Ben");
    app->showFileNum();
    EXPECT_FALSE(app->lblFileNumNav()->isHidden());
    EXPECT_FALSE(app->imvFileNumNav()->isHidden());
    // File ids count from 0 and shown numbers from 1, so open file 0 reads "1".
    EXPECT_EQ(app->lblFileNumNav()->text(), "1");

    // A connected monitor with a rate puts the heart before the number.
    const auto strap = kvtest::connectStrap(*app, radio, loop, "sensors/intervals-20min.strap");
    loop.advance(2);
    kvtest::settleHr(*app, loop);
    EXPECT_EQ(app->lblFileNumNav()->text(), "♥1");
    const auto* name = app->topNavBarTitleView()->nameButton();
    // The text's width without its fraction plus 22, but at least 30: a text of 12.6 gives 34,
    // while one of 5 would give 27 and so becomes 30.
    const double width = std::max(
        std::trunc(gfx::textMeasurer().width("♥1", app->lblFileNumNav()->font())) + 22, 30.0);
    // Centred on the title button and then moved 5 to the right. A button at 100 with a width of
    // 120 and a badge of 34 give 160 - 17 + 5 = 148.
    const double x =
        std::trunc(name->frame().x + name->frame().width / 2 - std::trunc(width / 2) + 5);
    EXPECT_EQ(app->imvFileNumNav()->frame().x, x);
    EXPECT_EQ(app->imvFileNumNav()->frame().width, width);
    // The label starts 2 higher and is 2 taller than the image behind it, so their lower edges
    // meet.
    EXPECT_EQ(app->lblFileNumNav()->frame().y, app->imvFileNumNav()->frame().y - 2);
    EXPECT_EQ(app->lblFileNumNav()->frame().height, app->imvFileNumNav()->frame().height + 2);
    // Above the title button, not over its text.
    const gfx::Rect button = name->convertRectTo(name->bounds(), nullptr);
    EXPECT_LE(app->lblFileNumNav()->frame().maxY(), button.y);
    EXPECT_GE(app->lblFileNumNav()->frame().y, 0);

    app->hideFileNum();
    EXPECT_TRUE(app->lblFileNumNav()->isHidden());
    EXPECT_TRUE(app->imvFileNumNav()->isHidden());
}

TEST_F(FilesTest, BadgeShowsPlusForTheFriendsData) {
    ASSERT_TRUE(launch());
    makeDb(KVPrefs::kFriendSlot);
    app->renameGuestFile("Carl");
    app->reloadFile(KVPrefs::kFriendSlot, false);
    // Longer than the tenth of a second that a switch waits.
    loop.advance(0.2);
    ASSERT_EQ(openFile(), KVPrefs::kFriendSlot);
    pushScreen();
    app->showFileNum();
    EXPECT_EQ(app->lblFileNumNav()->text(), "+");
    EXPECT_EQ(app->currentFileTabNameWithMaxChars(20), "Carl");
}

TEST_F(FilesTest, FileMenuCancelButtonOnPhonesOnly) {
    for (const auto& profile :
         {ui::DeviceProfile::phone375x667(), ui::DeviceProfile::tablet768x1024()}) {
        SCOPED_TRACE(profile.name);
        // Set before the launch, so that the screens are built for this device.
        ui::Device::setProfile(profile);
        ASSERT_TRUE(launch());
        enable(2, "Dora");
        app->showFileMenu();
        auto* sheet = shownSheet();
        ASSERT_NE(sheet, nullptr);
        std::vector<std::string> expected{"✓1: (no name)", "3: Dora"};
        if (!profile.isTablet) expected.push_back("Cancel");
        EXPECT_EQ(titles(*sheet), expected);
        // The last action differs by device: on the phone it is "Cancel" and file 0 stays open, on
        // the tablet it is "3: Dora", which opens id 2.
        answer(expected.size() - 1);
        loop.advance(0.2);
        EXPECT_EQ(openFile(), profile.isTablet ? 2 : 0);
    }
}

TEST_F(FilesTest, ChoosingAFileSwitchesAfterATenthOfASecond) {
    ASSERT_TRUE(launch());
    // A weak pointer, so that the test does not itself keep the old home screen alive.
    enable(1, "Ben");
    const std::weak_ptr<ui::ViewController> oldHome =
        app->navController()->viewControllers().front();
    app->showFileMenu();
    answer(1);
    // The choice is made but the time has not come: file 0 is still open, and the lines below
    // change its state just before the switch.
    EXPECT_EQ(openFile(), 0);
    routinesSelection(app->routinesOpeners()).lastWkNavData = "80;1";
    const Msr weight = [&] {
        Msr m;
        m.idn = 1;
        m.date = app->kv()->tdDate();
        m.val = 81.5;
        m.units = 1;
        return m;
    }();
    // Held in the cache at this point, so the switch has to write it out before it leaves file 0.
    ASSERT_EQ(app->kv()->measurements().msrSaveInCache(weight), MeasurementStore::kMsrWritten);
    loop.advance(0.2);

    EXPECT_EQ(openFile(), 1);
    EXPECT_EQ(app->prefsRef().fileId, 1);
    // The new file's screens start from a home screen of its own; the old file's are gone.
    EXPECT_EQ(app->navController()->topViewController(), app->homeController());
    EXPECT_TRUE(oldHome.expired());
    EXPECT_TRUE(app->routinesOpeners().state().lastWkNavData.empty());
    EXPECT_TRUE(fnd::FileSystem::exists(file(1).pathDb()));
    EXPECT_EQ(app->prefs().userInfos[0]->lastPage, 1);
    KVPrefs saved;
    // Read from disk into separate preferences, which shows that the new file id was saved and not
    // just set in memory.
    saved.read(docs / "prefs.plist", {}, secrets);
    EXPECT_EQ(saved.prefs.fileId, 1);
    // The switch turned the comparison timer's work off and the load turned it on again.
    EXPECT_TRUE(app->historyOpeners().cmpExchange().enabled());

    // The measurement queued for file 0 went into file 0's database.
    sqlite3* db = nullptr;
    // Opened directly with SQLite, since the application's own model now belongs to file 1.
    ASSERT_EQ(sqlite3_open(file(0).pathDb().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM msr WHERE idn = 1 AND val = 81.5", -1,
                                 &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    // The statement goes before the connection, because sqlite3_close refuses to close while one
    // is unfinalized.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(FilesTest, ReplacingPropsTakesTheDatabasesProfile) {
    ASSERT_TRUE(launch());
    makeDb(3);
    {
        // A second model writes a profile into the database of file 3. The block ends it before
        // the application opens the same file.
        KVModel other(0, std::make_shared<KVFileInfo>(file(3)), "", KV_BUNDLE_DIR);
        other.openUDbWithOptions(0);
        KVUserInfo stored(3);
        stored.fname = "Restored";
        ASSERT_TRUE(other.dbProp("usr", stored.toString()));
    }
    // With true, the profile stored in the database takes over the slot. The slot was not filled
    // in this test, so the name can come from nowhere else.
    app->reloadFile(3, true);
    loop.advance(0.2);
    ASSERT_EQ(openFile(), 3);
    ASSERT_NE(app->prefs().userInfos[3], nullptr);
    EXPECT_EQ(app->prefs().userInfos[3]->fname, "Restored");
    EXPECT_TRUE(app->prefs().userInfos[3]->enabled);
}

// While the friend's data exists, the menu begins with its two entries: 0 deletes it and 1 opens
// it. After deletion the choice falls on 7, the highest of the enabled files 0, 3 and 7.
TEST_F(FilesTest, DeletingTheFriendsDataOpensTheHighestEnabledFile) {
    ASSERT_TRUE(launch());
    for (int id : {3, 7}) enable(id);
    makeDb(KVPrefs::kFriendSlot);
    app->showFileMenu();
    answer(0);
    loop.advance(0.2);
    EXPECT_FALSE(fnd::FileSystem::exists(file(KVPrefs::kFriendSlot).path()));
    EXPECT_EQ(openFile(), 7);

    makeDb(KVPrefs::kFriendSlot);
    app->showFileMenu();
    answer(1);
    loop.advance(0.2);
    EXPECT_EQ(openFile(), KVPrefs::kFriendSlot);
}

TEST_F(FilesTest, DeletingTheOpenFriendsDataWithoutUserFilesOpensFileZero) {
    ASSERT_TRUE(launch());
    makeDb(KVPrefs::kFriendSlot);
    app->reloadFile(KVPrefs::kFriendSlot, false);
    loop.advance(0.2);
    // No user file is enabled now, so there is no highest one to pick, and file 0 has to open
    // regardless.
    app->prefs().userInfos[0]->enabled = false;
    app->showFileMenu();
    answer(0);
    loop.advance(0.2);
    EXPECT_FALSE(fnd::FileSystem::exists(file(KVPrefs::kFriendSlot).path()));
    EXPECT_EQ(openFile(), 0);
    EXPECT_NE(app->kv()->db(), nullptr);
}

TEST_F(FilesTest, NewFileAndCopyFillTheFreeSlotAndOpenTheEditor) {
    ASSERT_TRUE(launch());
    // Values set in the current preferences, to be found again in the profile of the new file.
    app->prefs().prefs._scheme = 2;
    app->prefs().prefs._bgnd = 1;
    app->userConfirmCopyTo(4);
    ASSERT_NE(shownSheet(), nullptr);
    EXPECT_EQ(titles(*shownSheet()),
              (std::vector<std::string>{"New file", "Copy: ✓1: (no name)", "Cancel"}));
    // Entry 0 makes a new file, the entries after it copy an existing one, and "Cancel" comes
    // last.
    answer(0);
    const auto& fresh = app->prefs().userInfos[4];
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->enabled);
    EXPECT_EQ(fresh->scheme, 2);
    EXPECT_EQ(fresh->bgnd, 1);
    EXPECT_TRUE(fnd::FileSystem::exists(file(4).pathDb()));
    auto* editor =
        dynamic_cast<UserPTEditController*>(app->navController()->presentedViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->userInfo(), fresh);
    EXPECT_TRUE(editor->forNew());
    // The editor has to go before the next sheet can be presented and found.
    app->navController()->dismissViewController(false);
    loop.runUntilIdle();

    app->prefs().userInfos[0]->fname = "Anna";
    // A file beside the database shows that the whole folder is copied. The temporary stream
    // closes at the end of this statement, so the text is on disk before the copy.
    std::ofstream(file(0).path() + "/note.txt") << "kept";
    app->userConfirmCopyTo(5);
    answer(1);
    const auto& copy = app->prefs().userInfos[5];
    ASSERT_NE(copy, nullptr);
    // The copy takes over the name but gets the id of its new slot, not the 0 of its source.
    EXPECT_EQ(copy->idn, 5);
    EXPECT_EQ(copy->fname, "Anna");
    EXPECT_TRUE(fnd::FileSystem::exists(file(5).pathDb()));
    EXPECT_TRUE(fnd::FileSystem::exists(file(5).path() + "/note.txt"));
    editor = dynamic_cast<UserPTEditController*>(app->navController()->presentedViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->userInfo(), copy);
    // This is how the editor tells a copy from a new file, for which the same flag was true above.
    EXPECT_FALSE(editor->forNew());
}

TEST_F(FilesTest, ACopyWithoutItsDatabaseLeavesTheSlotEmpty) {
    ASSERT_TRUE(launch());
    enable(2, "Dora");
    app->userConfirmCopyTo(6);
    answer(2);  // the copy of file 3, which has no folder
    EXPECT_EQ(app->prefs().userInfos[6], nullptr);
    EXPECT_EQ(dynamic_cast<UserPTEditController*>(app->navController()->presentedViewController()),
              nullptr);
    auto* alert = shownSheet();
    // The error arrives as an alert of the same class as the menus, so shownSheet() finds it too.
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Error");
    answer(0);
}

// Goes through three cases in turn: a file that is not open, the open file, and file 0 while it is
// open.
TEST_F(FilesTest, DeletingAFile) {
    ASSERT_TRUE(launch());
    enable(3);
    makeDb(3);
    pushScreen();
    const auto depth = app->navPathCount();
    app->userDelete(3);
    loop.runUntilIdle();
    // Deleting takes the top screen off the stack, even though file 0 stays open.
    EXPECT_EQ(app->navPathCount(), depth - 1);
    EXPECT_EQ(app->prefs().userInfos[3], nullptr);
    EXPECT_FALSE(fnd::FileSystem::exists(file(3).path()));
    EXPECT_EQ(openFile(), 0);

    // The open file: file 0 opens.
    enable(3);
    app->reloadFile(3, false);
    loop.advance(0.2);
    ASSERT_EQ(openFile(), 3);
    app->userDelete(3);
    loop.advance(0.2);
    EXPECT_EQ(openFile(), 0);
    EXPECT_FALSE(fnd::FileSystem::exists(file(3).path()));

    // File 0 itself comes back from a fresh template.
    ASSERT_TRUE(app->kv()->dbProp("marker", "1"));
    app->userDelete(0);
    loop.advance(0.2);
    EXPECT_EQ(openFile(), 0);
    EXPECT_TRUE(fnd::FileSystem::exists(file(0).pathDb()));
    EXPECT_EQ(app->kv()->dbPropRead("marker"), std::nullopt);
    ASSERT_NE(app->prefs().userInfos[0], nullptr);
    EXPECT_TRUE(app->prefs().userInfos[0]->enabled);
}

}  // namespace

// The weights are read once while file 0 is open, so that the store has them in hand at the
// switch. File 3 has no measurements, and anything found there would come from file 0.
TEST_F(FilesTest, AnotherFileDoesNotWeighWithTheWeightsOfTheLast) {
    ASSERT_TRUE(launch());
    Msr weight;
    weight.idn = 0;
    weight.date = 700000000;
    weight.val = 80;
    weight.units = 1;
    ASSERT_TRUE(app->kv()->measurements().msrSave(weight));
    ASSERT_FALSE(app->kv()->measurements().bodyWeights().empty());

    enable(3, "Ann");
    makeDb(3);
    app->reloadFile(3, false);
    loop.advance(0.2);
    ASSERT_EQ(openFile(), 3);
    EXPECT_TRUE(app->kv()->measurements().bodyWeights().empty());
    // Read again, from the log the store now keeps.
    EXPECT_TRUE(app->kv()->measurements().bodyWeights().empty());
}

TEST_F(FilesTest, AnotherFileOpensTheChartsAtTheLastYear) {
    ASSERT_TRUE(launch());
    // The references stay in use after the switch: the selection objects live on with the openers,
    // and just their values are set back.
    HistoryState& history = historySelection(app->historyOpeners());
    MeasureState& measure = measureSelection(app->measureOpeners());
    EXPECT_EQ(history.lastExHistoryChartPeriod, 3);
    EXPECT_EQ(measure.lastMsrHistoryChartPeriod, 3);
    // Both periods are moved off their starting value of 3, so that finding 3 again proves a
    // reset.
    history.lastExHistoryChartPeriod = 0;
    measure.lastMsrHistoryChartPeriod = 1;

    enable(3, "Ann");
    makeDb(3);
    app->reloadFile(3, false);
    loop.advance(0.2);
    ASSERT_EQ(openFile(), 3);
    EXPECT_EQ(history.lastExHistoryChartPeriod, 3);
    EXPECT_EQ(measure.lastMsrHistoryChartPeriod, 3);
}

TEST_F(FilesTest, AnotherFileStartsWithTheFiltersReset) {
    ASSERT_TRUE(launch());
    enable(3);
    makeDb(3);
    auto& exlib = exlibSelection(app->exlibOpeners());
    // The current filter is a pointer to one of the filters in the same object, so a reset has to
    // point it back to the weight filter as well as restore the values.
    exlib.exCurFilter = &exlib.exCarFilter;
    exlib.exWgtFilter.maxDif = 1;
    // For the routine filter -1 is the value after a reset, and 3 stands for a choice made in the
    // last file.
    routinesSelection(app->routinesOpeners()).wkFilter.split = 3;
    app->exlibOpeners().putExHeaders({});
    app->reloadFile(3, false);
    loop.advance(0.2);
    ASSERT_EQ(openFile(), 3);
    EXPECT_EQ(exlib.exCurFilter, &exlib.exWgtFilter);
    EXPECT_EQ(exlib.exWgtFilter.maxDif, 3);
    EXPECT_EQ(app->routinesOpeners().state().wkFilter.split, -1);
    EXPECT_EQ(app->routinesOpeners().state().wkFilter.equip, -1);
    EXPECT_EQ(app->routinesOpeners().state().wkFilter.dif, -1);
    // The last file's exercise list is not shown over this one's.
    EXPECT_FALSE(app->exlibOpeners().exHeaders());
}

// Exercise 1 exists in both files, so its id alone can't show that the sets loaded for it belong
// to the other log. The switch therefore has to drop both the exercise and its history.
TEST_F(FilesTest, AnotherFileTakesNoExerciseOrLoggedSetsOfTheLast) {
    ASSERT_TRUE(launch());
    enable(3);
    makeDb(3);
    // The details page of a built-in exercise read its logged sets from this file.
    auto& exlib = exlibSelection(app->exlibOpeners());
    exlib.exercise = std::make_shared<Exercise>();
    exlib.exercise->idn = 1;
    exlib.exHistDepth = 6;
    exlib.exHistory =
        std::make_shared<std::vector<std::shared_ptr<WMove>>>(1, std::make_shared<WMove>());
    app->reloadFile(3, false);
    loop.advance(0.2);
    ASSERT_EQ(openFile(), 3);
    // The same exercise has a log of its own in this file: nothing of the last one stands for it.
    EXPECT_EQ(app->exlibOpeners().state().exercise, nullptr);
    EXPECT_EQ(app->exlibOpeners().state().exHistory, nullptr);
}
