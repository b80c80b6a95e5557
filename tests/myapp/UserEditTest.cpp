/*
 * Drives the profile editor of a user file in a launched app and checks what reaches the record in
 * memory, the preferences on disk and the msr table of the file's own database. File 0 is the open
 * one while the edited user sits in slot 1, so a write that lands in the wrong file shows. A test
 * presents the editor, fills its fields, closes it with result 0 to save or 1 to give up, and runs
 * the loop idle before it looks. Others cover the list of files and the sessions reckoned with the
 * profile.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

#include "Classes/context/ShellOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/UserPTEditController.h"
#include "Classes/shell/UsersController.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/myapp/MyAppTest.h"

namespace {

// A profile value of a user file's database, read directly; nullopt when none is stored.
std::optional<double> storedMsr(const std::string& dbPath, int idn) {
    sqlite3* db = nullptr;
    std::optional<double> value;
    // Even a failed open can leave a handle behind, so the close stands outside this branch;
    // closing a null handle does nothing.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The row with the earliest dt is taken, so a later value of the same idn does not hide
        // the first one.
        const std::string sql =
            "SELECT val FROM msr WHERE idn = " + std::to_string(idn) +
            " AND dt = (SELECT MIN(dt) FROM msr WHERE idn = " + std::to_string(idn) + ")";
        // The step runs only on a statement that was prepared. Without a row the value stays
        // nullopt, which tells "never stored" from a stored 0.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

class UserEditTest : public MyAppTest {
  protected:
    void SetUp() override {
        // The app must be launched before its preferences can take the slot, and the slot is saved
        // last, so prefs.plist already holds Ben when a test begins.
        ASSERT_TRUE(launch());
        slot1 = std::make_shared<KVUserInfo>(1);
        slot1->enabled = true;
        slot1->fname = "Ben";
        slot1->age = 0;
        app->prefs().userInfos[1] = slot1;
        ASSERT_TRUE(app->checkOrMakeWritableDb(file(1)));
        ASSERT_TRUE(app->prefsSave());
    }
    KVFileInfo file(int id) const { return KVFileInfo(id, docs.path().string()); }
    std::shared_ptr<UserPTEditController> present(std::shared_ptr<KVUserInfo> user, bool forNew) {
        auto editor =
            std::make_shared<UserPTEditController>(app->screenContext(), user, false, forNew);
        app->navController()->presentViewController(editor, false);
        loop.runUntilIdle();
        return editor;
    }
    // Replaces the field's text as the user does.
    bool type(ui::TextField& field, const std::string& text) {
        if (!field.isEditing()) field.becomeFirstResponder();
        // The range covers the whole old text, so "Bea" replaces "Ben" instead of being added to
        // it. The result is false when the field refuses the text.
        return field.userReplace({0, field.text().size()}, text);
    }
    std::string prefsText() const {
        return fnd::FileSystem::readFile(docs / "prefs.plist").value_or("");
    }

    // The same object as in the app's userInfos[1], so whatever the editor saves can be read from
    // here.
    std::shared_ptr<KVUserInfo> slot1;
};

TEST_F(UserEditTest, CancelKeepsRecordPreferencesAndDatabase) {
    // Both snapshots are taken before the editor opens; a field copied into the record too early
    // would make them differ.
    const auto before = slot1->toString();
    const auto prefs = prefsText();
    auto editor = present(slot1, false);
    type(*editor->edtFName(), "Changed");
    type(*editor->edtAgeField(), "44");
    editor->gender()->setSelectedSegmentIndex(1);
    editor->closeWithResult(1);
    loop.runUntilIdle();
    EXPECT_EQ(slot1->toString(), before);
    EXPECT_EQ(prefsText(), prefs);
    // The database made in SetUp has no gender row, so one found here could only come from the
    // cancelled edit.
    EXPECT_EQ(storedMsr(file(1).pathDb(), 1001), std::nullopt);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
}

// The forNew flag decides what a cancel does: with true slot 4 is emptied, with false slot 5 keeps
// the very same object.
TEST_F(UserEditTest, CancellingANewFileFreesItsSlotButACopyStays) {
    auto fresh = std::make_shared<KVUserInfo>(4);
    fresh->enabled = true;
    app->prefs().userInfos[4] = fresh;
    present(fresh, true)->closeWithResult(1);
    loop.runUntilIdle();
    EXPECT_EQ(app->prefs().userInfos[4], nullptr);

    auto copy = std::make_shared<KVUserInfo>(5);
    copy->enabled = true;
    app->prefs().userInfos[5] = copy;
    present(copy, false)->closeWithResult(1);
    loop.runUntilIdle();
    EXPECT_EQ(app->prefs().userInfos[5], copy);
}

TEST_F(UserEditTest, AgeTakesThreeCharactersAndSavesItsNumber) {
    // Starting from 40 tells a refused save from one that read the leading digits as 12 or stored
    // 0.
    slot1->age = 40;
    auto editor = present(slot1, false);
    auto& age = *editor->edtAgeField();
    // Pasted: the number pad types no letters. None of its digits is read: the save is refused
    // with the reason and the record keeps its age.
    age.setText("12a");
    ASSERT_TRUE(age.becomeFirstResponder());
    // The field already holds three characters, and an insertion at position 3 would make four.
    EXPECT_FALSE(age.userReplace({3, 0}, "4"));
    EXPECT_EQ(age.text(), "12a");
    ui::testing::Driver driver(loop, *app->window());
    // The key's refusal said first.
    driver.settle();
    ASSERT_NE(driver.alert(), nullptr);
    // This alert has to be answered before the save, or the one found afterwards could not be told
    // from it.
    ASSERT_TRUE(driver.answerAlert(0));
    editor->closeWithResult(0);
    loop.runUntilIdle();
    EXPECT_EQ(slot1->age, 40);
    ASSERT_NE(driver.alert(), nullptr);
    EXPECT_EQ(driver.alert()->message(), "Age: Whole numbers only.");
    ASSERT_TRUE(driver.answerAlert(0));
    // The refused save left the editor usable, so the same one is corrected and closed again.
    age.setText("12");
    editor->closeWithResult(0);
    loop.runUntilIdle();
    EXPECT_EQ(slot1->age, 12);
}

TEST_F(UserEditTest, SavingWritesTheRecordAndTheEditedFilesProfile) {
    // The colour is not touched in the editor; finding 5 afterwards shows that a save leaves the
    // record's other values alone.
    slot1->color = 5;
    auto editor = present(slot1, false);
    type(*editor->edtFName(), "Bea");
    type(*editor->edtAgeField(), "31");
    editor->gender()->setSelectedSegmentIndex(1);
    editor->closeWithResult(0);
    loop.runUntilIdle();
    EXPECT_EQ(slot1->fname, "Bea");
    EXPECT_EQ(slot1->gender, 1);
    EXPECT_EQ(slot1->color, 5);
    // A second KVPrefs reads the file from disk, since the app's own object would show the new
    // name even if nothing had been written.
    KVPrefs saved;
    saved.read(docs / "prefs.plist", {}, secrets);
    EXPECT_EQ(saved.userInfos[1]->fname, "Bea");
    EXPECT_EQ(storedMsr(file(1).pathDb(), 1001), 1);
    // The database keeps a birthday under 1000 instead of the age, so the expected value is
    // reckoned from 31 and the model's own today.
    const double today = app->kv()->tdDate();
    EXPECT_EQ(storedMsr(file(1).pathDb(), 1000), WsUtils::birthdayFromAge(31, today));
    EXPECT_EQ(storedMsr(file(0).pathDb(), 1001), std::nullopt);
    // The open file is open again.
    EXPECT_EQ(app->kv()->fileInfo()->idn(), 0);
    EXPECT_NE(app->kv()->db(), nullptr);
}

TEST_F(UserEditTest, NoGenderChosenKeepsNotGiven) {
    auto editor = present(slot1, false);
    editor->gender()->setSelectedSegmentIndex(ui::SegmentedControl::NoSegment);
    editor->closeWithResult(0);
    loop.runUntilIdle();
    // Segments give their index as the gender, 0 or 1; with none selected 2 is stored, in the
    // record and in the database alike.
    EXPECT_EQ(slot1->gender, 2);
    EXPECT_EQ(storedMsr(file(1).pathDb(), 1001), 2);
}

TEST_F(UserEditTest, AnAgeThatMatchesTheBirthdayWritesNothing) {
    slot1->age = 30;
    app->saveMsrs(*slot1);
    const auto birthday = storedMsr(file(1).pathDb(), 1000);
    ASSERT_TRUE(birthday);
    // Three days later the stored birthday still gives 30, so it must stay. Reckoning it anew from
    // the later day would move it with each save.
    clock.advance(86400 * 3);
    app->refreshCurrentDateIfNeeded();
    app->saveMsrs(*slot1);
    EXPECT_EQ(storedMsr(file(1).pathDb(), 1000), birthday);
}

TEST_F(UserEditTest, AFileWithoutADatabaseGetsOneFromTheTemplate) {
    auto user = std::make_shared<KVUserInfo>(6);
    user->gender = 1;
    // Slot 6 was neither entered in the preferences nor given a database, so this call alone has
    // to create it.
    app->saveMsrs(*user);
    ASSERT_TRUE(fnd::FileSystem::exists(file(6).pathDb()));
    EXPECT_EQ(storedMsr(file(6).pathDb(), 1001), 1);
}

// Another user's profile written from the files' screens is written into that user's own file,
// whose sessions are reckoned with that user's profile, not with the open file's.
TEST_F(UserEditTest, AnotherUsersProfileReckonsThatUsersSessions) {
    // Both users start with gender 0 and only Ben's changes later, so reckoning with the open
    // file's profile would give itself away.
    app->prefs().userInfos[0]->gender = 0;
    slot1->age = 30;
    slot1->gender = 0;
    const auto ben = std::make_shared<KVFileInfo>(file(1));
    const std::string strings = std::string(KV_BUNDLE_DIR) + "/kvstr.db3";
    // Captures by reference: each call reads slot1 as it is then, gender 0 while the day is stored
    // and 1 at the end.
    const auto bensProfile = [&] {
        return SessionReckoning::Profile{.gender = slot1->gender, .age = slot1->age};
    };
    ELDay day;
    {
        // This model lives only inside the block, so it is gone before saveMsrs works on the same
        // file.
        KVModel kv(7, ben, strings, KV_BUNDLE_DIR);
        kv.openUDbWithOptions(KVModel::OpenMsrCache);
        kv.log().exlogSetProfile(bensProfile);
        // Weight 80 and height 180 are dated far before the session, so they already apply on its
        // day.
        for (const auto& [idn, val] : {std::pair{0, 80.0}, std::pair{15, 180.0}}) {
            auto msr = Msr::msrWithIdn(idn);
            msr->date = 1.0;
            msr->val = val;
            msr->units = 1;
            kv.measurements().msrSave(*msr);
        }
        // Yesterday's session starts 25200 seconds into the day and lasts 1800, so it ends at
        // 27000, half an hour later.
        day.setDateTimeForDate(kv.tdDate() - 86400, 1);
        day.tmStart = day.date + 7 * 3600;
        day.ttltm = 1800;
        day.tmEnd = day.tmStart + day.ttltm;
        day.moves.emplace();
        auto run = std::make_shared<WMove>(day.date, 1, kv.exercises().exByIdn(31, true));
        run->ttltm = 1800;
        day.moves->push_back(run);
        ASSERT_TRUE(kv.log().exlogELDayReplace(day));
    }
    // The first save stores the profile with gender 0; the second then brings a real change, after
    // which the stored session has to be reckoned again.
    app->saveMsrs(*slot1);
    slot1->gender = 1;
    app->saveMsrs(*slot1);

    KVModel kv(7, ben, strings, KV_BUNDLE_DIR);
    kv.openUDbWithOptions(KVModel::OpenMsrCache);
    kv.log().exlogSetProfile(bensProfile);
    auto reckoned = kv.log().exlogELDay(day.date, nullptr);
    // The copy is reckoned here with Ben's present profile. The stored total matches it only if
    // the save had already reckoned the day that way.
    kv.log().exlogReckonCopy(*reckoned);
    EXPECT_EQ(kv.log().exlogELDay(day.date, nullptr)->ttlcal, reckoned->ttlcal);
}

TEST_F(UserEditTest, EditingTheEmailOnAPhoneScrollsTheFormAndOKBringsItBack) {
    auto editor = present(slot1, false);
    ASSERT_TRUE(editor->edtEmailField()->becomeFirstResponder());
    loop.runUntilIdle();
    EXPECT_EQ(editor->scroll()->contentOffset().y, 100);
    EXPECT_TRUE(editor->notes()->isHidden());
    // OK on the bar ends the editing, which undoes both the scroll by 100 and the hiding of the
    // notes.
    editor->btnPickerOKAction();
    loop.runUntilIdle();
    EXPECT_EQ(editor->scroll()->contentOffset().y, 0);
    EXPECT_FALSE(editor->notes()->isHidden());
}

TEST_F(UserEditTest, ShowFilesOpensTheList) {
    app->screenContext().open.shell.showFiles();
    loop.runUntilIdle();
    auto* list = dynamic_cast<UsersController*>(app->navController()->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->users(), (std::vector<int>{0, 1}));
}

TEST_F(UserEditTest, TheSortSurvivesARestart) {
    app->screenContext().open.shell.showFiles();
    loop.runUntilIdle();
    auto* list = dynamic_cast<UsersController*>(app->navController()->topViewController());
    ASSERT_NE(list, nullptr);
    // The header is asked for by hand, so the sort control is there without waiting for the table
    // to lay itself out.
    list->viewForHeader(*list->table(), 0);
    ASSERT_NE(list->sortControl(), nullptr);
    ASSERT_TRUE(list->sortControl()->userSelect(3));
    loop.runUntilIdle();
    // After a second launch the sort can only come from what was stored.
    ASSERT_TRUE(launch());
    EXPECT_EQ(app->prefsRef().usrSort, 3);
}

}  // namespace
