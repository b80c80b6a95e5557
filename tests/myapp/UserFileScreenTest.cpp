/*
 * Checks the properties screen of a user file, which has no save step: a changed field or segment
 * goes at once into the record and into that file's database. The shown file is mostly Ben's in
 * slot 1 while file 0 stays open, so the tests can tell the two apart in data, looks and buttons.
 * The fixture opens the screen through the shell's opener, advances the loop after each action and
 * finds alerts, pickers and mail composers among the presented controllers. Background pictures
 * come from a library folder made for the test.
 */
#include <gtest/gtest.h>
#include <cairo.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/UserController.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/MyAppTest.h"

namespace {

// Reads the earliest stored value of that idn straight from the file, past the app's own model.
// The result is nullopt when the database cannot be opened or holds no such row.
std::optional<double> userFileMsr(const std::string& dbPath, int idn) {
    sqlite3* db = nullptr;
    std::optional<double> value;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT val FROM msr WHERE idn = " + std::to_string(idn) +
                                " ORDER BY dt LIMIT 1";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// A picture of that many pixels in one colour, written as PNG.
void userFilePicture(const std::filesystem::path& path, int width, int height) {
    const double w = width;
    const double h = height;
    // At scale 1 a point is a pixel, so the PNG gets exactly the size asked for.
    gfx::Canvas canvas({w, h}, 1);
    canvas.setFillColor(gfx::Color::rgb255(200, 40, 40));
    canvas.fillRect({0, 0, w, h});
    ASSERT_TRUE(canvas.makeImage()->writePng(path.string()));
}

class UserFileScreenTest : public MyAppTest {
  protected:
    // Ben's scheme 2 has to differ from the open file's, and his phone and email must be set,
    // since the tests on looks and buttons start from these values.
    void SetUp() override {
        ASSERT_TRUE(launch());
        slot1 = std::make_shared<KVUserInfo>(1);
        slot1->enabled = true;
        slot1->fname = "Ben";
        slot1->phone = "+16502530000";
        slot1->email = "ben@example.com";
        slot1->scheme = 2;
        app->prefs().userInfos[1] = slot1;
        ASSERT_TRUE(app->checkOrMakeWritableDb(file(1)));
        ASSERT_TRUE(app->prefsSave());
        library = docs / "Library";
        // The folder has to exist before the picker is pointed at it; a test puts its pictures
        // there before it opens the picker.
        std::filesystem::create_directories(library);
        ui::ImagePickerController::setLibraryFolder(library);
    }
    // Both settings are static and outlive the fixture, so they are put back or the next test
    // would inherit them.
    void TearDown() override {
        ui::ImagePickerController::setLibraryFolder({});
        ui::MailComposer::setCanSendMail(std::nullopt);
    }
    KVFileInfo file(int id) const { return KVFileInfo(id, docs.path().string()); }
    // The answer is null when another kind of screen is on top. The pointer does not own the
    // screen, so it must not be used once the screen has been popped.
    UserController* show(int fileId, bool canOpenDelete) {
        app->screenContext().open.shell.showFileProps(fileId, canOpenDelete);
        loop.advance(1);
        // The screen restyles at its first layout, which a shown window gets when drawn.
        app->window()->layoutIfNeeded();
        return dynamic_cast<UserController*>(app->navController()->topViewController());
    }
    ui::AlertController* shownAlert(UserController& screen) const {
        auto* shown = screen.presentedViewController();
        // An alert may hang on the screen itself or on the navigation controller, so the second is
        // asked when the first presents nothing.
        if (shown == nullptr) shown = app->navController()->presentedViewController();
        return dynamic_cast<ui::AlertController*>(shown);
    }
    // The action is found by its title, so its position in the alert does not matter. A failed
    // check ends only this helper, and the calling test goes on.
    void answer(UserController& screen, const std::string& title) {
        auto* alert = shownAlert(screen);
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->answer(static_cast<size_t>(alert->indexOfAction(title))));
        loop.advance(1);
    }
    // What the screen presents covers the whole stack.
    ui::ViewController* presented() const {
        return app->navController()->presentedViewController();
    }
    ui::ImagePickerController* shownPicker(UserController&) const {
        return dynamic_cast<ui::ImagePickerController*>(presented());
    }
    // Only the file's name, which the tests compare by its beginning, as the folder and the ending
    // do not matter to them.
    std::string backgroundFile() const {
        return app->background()->lastPicturePath().filename().string();
    }

    std::shared_ptr<KVUserInfo> slot1;
    std::filesystem::path library;
};

TEST_F(UserFileScreenTest, AgeTakesThreeCharactersAndAClearedAgeMakesTheBirthdayToday) {
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    auto& age = *screen->edtAgeField();
    ASSERT_TRUE(age.becomeFirstResponder());
    ASSERT_TRUE(age.userReplace({0, 0}, "123"));
    // The field holds "123", so a character inserted at position 3 would be the fourth and is
    // refused.
    EXPECT_FALSE(age.userReplace({3, 0}, "4"));
    ASSERT_TRUE(age.userReplace({0, 3}, "31"));
    // Leaving the field is what stores the age, so the record and the database are read only after
    // this.
    age.resignFirstResponder();
    const double today = app->kv()->tdDate();
    EXPECT_EQ(slot1->age, 31);
    EXPECT_EQ(userFileMsr(file(1).pathDb(), 1000), WsUtils::birthdayFromAge(31, today));

    ASSERT_TRUE(age.becomeFirstResponder());
    ASSERT_TRUE(age.userReplace({0, 2}, ""));
    age.resignFirstResponder();
    // An empty field counts as age 0, and a person aged 0 gets today as the birthday.
    EXPECT_EQ(slot1->age, 0);
    EXPECT_EQ(userFileMsr(file(1).pathDb(), 1000), today);
}

TEST_F(UserFileScreenTest, FemaleIsWrittenToTheShownFilesDatabaseWhileAnotherIsOpen) {
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    // Choosing the segment is enough to write the value. File 1 has to be written without leaving
    // it open in place of file 0, which the last checks make sure of.
    ASSERT_TRUE(screen->gender()->userSelect(1));
    EXPECT_EQ(slot1->gender, 1);
    EXPECT_EQ(userFileMsr(file(1).pathDb(), 1001), 1);
    EXPECT_EQ(userFileMsr(file(0).pathDb(), 1001), std::nullopt);
    EXPECT_EQ(app->kv()->fileInfo()->idn(), 0);
    EXPECT_NE(app->kv()->db(), nullptr);
}

TEST_F(UserFileScreenTest, AnotherFileIsDrawnInItsLooksUntilTheScreenGoes) {
    const int openScheme = app->theme().scheme();
    // If the open file had scheme 2 as well, the change of looks and the change back could not be
    // seen.
    ASSERT_NE(openScheme, 2);
    // Background names count from 1 and schemes from 0, so scheme 2 belongs to "g3_Bgnd".
    const std::string openBackground = "g" + std::to_string(openScheme + 1) + "_Bgnd";
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(app->theme().scheme(), 2);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with this text.
    EXPECT_EQ(backgroundFile().rfind("g3_Bgnd", 0), 0u) << backgroundFile();
    // Only the looks are borrowed: the open file is still number 0.
    EXPECT_EQ(app->prefsRef().fileId, 0);
    app->navController()->popViewController(false);
    loop.advance(1);
    EXPECT_EQ(app->theme().scheme(), openScheme);
    EXPECT_EQ(backgroundFile().rfind(openBackground, 0), 0u) << backgroundFile();
}

TEST_F(UserFileScreenTest, OpenAndDeleteFollowTheFileAndTheOpener) {
    struct Case {
        int fileId;
        bool canOpenDelete;
        bool shown;
        bool openEnabled;
    };
    // Ben's file can be opened and deleted. File 0 is open already, so its open button shows but
    // is disabled. An opener that does not allow either gets both buttons hidden.
    const Case cases[] = {{1, true, true, true}, {0, true, true, false}, {0, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileId) + " " + std::to_string(c.canOpenDelete));
        auto* screen = show(c.fileId, c.canOpenDelete);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(!screen->open()->isHidden(), c.shown);
        EXPECT_EQ(!screen->remove()->isHidden(), c.shown);
        EXPECT_EQ(screen->open()->isEnabled(), c.openEnabled);
        // Popped before the next case, so the screens do not pile up and the top one belongs to
        // the case at hand.
        app->navController()->popViewController(false);
        loop.advance(1);
    }
}

TEST_F(UserFileScreenTest, OpenMakesTheShownFileTheOpenOne) {
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    screen->open()->sendActions(ui::TouchUpInside);
    loop.advance(1);
    // The preferences and the model must both change over, or the app would show one file and
    // remember another.
    EXPECT_EQ(app->prefsRef().fileId, 1);
    EXPECT_EQ(app->kv()->fileInfo()->idn(), 1);
}

TEST_F(UserFileScreenTest, PhoneAndEmailButtonsFollowTheStoredTexts) {
    const std::string locale = fnd::Locale::current();
    // Under a German locale an American number is foreign and is written with its country code, so
    // the title begins with +1.
    ASSERT_TRUE(fnd::Locale::setCurrent("de_DE"));
    auto* screen = show(1, true);
    // The title was made while the screen opened, so the locale can go back at once, before a
    // failing check could leave the test early.
    fnd::Locale::setCurrent(locale);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->phone()->isEnabled());
    EXPECT_EQ(screen->phone()->title(ui::StateNormal), "+1 650-253-0000");
    // A call is confirmed first. The opened address carries the stored number without the spaces
    // and dashes of the title.
    screen->phone()->sendActions(ui::TouchUpInside);
    answer(*screen, "Yes");
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel:+16502530000");

    // Whether mail can be sent is fixed by hand, so the result does not depend on the machine.
    ui::MailComposer::setCanSendMail(true);
    screen->email()->sendActions(ui::TouchUpInside);
    loop.advance(1);
    auto* composer = dynamic_cast<ui::MailComposeViewController*>(presented());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->message().to, (std::vector<std::string>{"ben@example.com"}));
    composer->userCancel();
    loop.advance(1);
    EXPECT_EQ(presented(), nullptr);

    // Without mail the same button has to bring up an alert in place of the composer.
    ui::MailComposer::setCanSendMail(false);
    screen->email()->sendActions(ui::TouchUpInside);
    loop.advance(1);
    EXPECT_EQ(dynamic_cast<ui::MailComposeViewController*>(presented()), nullptr);
    EXPECT_NE(shownAlert(*screen), nullptr);

    // The texts are cleared between two showings, so it is a newly opened screen that has to
    // disable both buttons.
    app->navController()->popViewController(false);
    loop.advance(1);
    slot1->phone.clear();
    slot1->email.clear();
    screen = show(1, true);
    EXPECT_FALSE(screen->phone()->isEnabled());
    EXPECT_FALSE(screen->email()->isEnabled());
}

TEST_F(UserFileScreenTest, CancellingThePickerKeepsTheSchemesBackground) {
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    // Segment 1 only opens the picker. The record keeps 0 until a picture is really picked, so a
    // cancel has just the segment to set back.
    ASSERT_TRUE(screen->bgnd()->userSelect(1));
    loop.advance(1);
    auto* picker = shownPicker(*screen);
    ASSERT_NE(picker, nullptr);
    picker->userCancel();
    loop.advance(1);
    EXPECT_EQ(screen->bgnd()->selectedSegmentIndex(), 0);
    EXPECT_EQ(slot1->bgnd, 0);
    EXPECT_EQ(shownPicker(*screen), nullptr);
    EXPECT_EQ(backgroundFile().rfind("g3_Bgnd1", 0), 0u) << backgroundFile();
}

TEST_F(UserFileScreenTest, APickedPictureIsStoredNoLargerThanTheWindowAndShown) {
    // Chosen larger than the window in both directions, so storing it unscaled would fail the size
    // checks.
    userFilePicture(library / "big.png", 2000, 3000);
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->bgnd()->userSelect(1));
    loop.advance(1);
    auto* picker = shownPicker(*screen);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->userPick(0));
    loop.advance(1);
    const auto stored = docs / "bgnd" / "usr1_bgnd0.jpg";
    const auto picture = gfx::Image::fromFile(stored.string());
    ASSERT_NE(picture, nullptr);
    const gfx::Size window = app->window()->frame().size();
    EXPECT_LE(picture->size().width, window.width);
    EXPECT_LE(picture->size().height, window.height);
    // JPEG does not keep colours exactly, so the limits are wide: red 200 of 255 is about 0.78 and
    // green 40 about 0.16.
    const gfx::Color sample = picture->pixel(10, 10);
    EXPECT_GT(sample.red, 0.6);
    EXPECT_LT(sample.green, 0.3);
    // A picture of the user's own is recorded as -1, although its segment has index 1.
    EXPECT_EQ(slot1->bgnd, -1);
    EXPECT_EQ(screen->bgnd()->selectedSegmentIndex(), 1);
    EXPECT_EQ(app->background()->lastPicturePath(), stored);
}

TEST_F(UserFileScreenTest, APictureOfZeroSizeCountsAsACancel) {
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->bgnd()->userSelect(1));
    loop.advance(1);
    auto* picker = shownPicker(*screen);
    ASSERT_NE(picker, nullptr);
    ui::PickedMedia media;
    // A surface of 0 by 0 is handed straight to the screen's picker callback, as if it had been
    // picked. No file may be stored for it, and the segment goes back to 0.
    media.originalImage =
        std::make_shared<gfx::Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0), 1);
    screen->imagePickerController(*picker, media);
    loop.advance(1);
    EXPECT_EQ(screen->bgnd()->selectedSegmentIndex(), 0);
    EXPECT_FALSE(fnd::FileSystem::exists(docs / "bgnd" / "usr1_bgnd0.jpg"));
    EXPECT_EQ(slot1->bgnd, 0);
}

TEST_F(UserFileScreenTest, DeleteRemovesTheFileAndCancelShowsItAgain) {
    auto* screen = show(1, true);
    ASSERT_NE(screen, nullptr);
    // Set without editing, so the name is not stored. The cancel fills the field from the record
    // again, which brings back "Ben".
    screen->edtUserNameField()->setText("typed");
    screen->remove()->sendActions(ui::TouchUpInside);
    answer(*screen, "Cancel");
    EXPECT_EQ(screen->edtUserNameField()->text(), "Ben");
    EXPECT_TRUE(fnd::FileSystem::exists(file(1).path()));

    screen->remove()->sendActions(ui::TouchUpInside);
    // Deleting takes the file from disk, empties its slot and leaves the screen, so the screen
    // pointer is not used after this.
    answer(*screen, "Delete");
    EXPECT_FALSE(fnd::FileSystem::exists(file(1).path()));
    EXPECT_EQ(app->prefs().userInfos[1], nullptr);
    EXPECT_EQ(dynamic_cast<UserController*>(app->navController()->topViewController()), nullptr);
}

}  // namespace

TEST_F(UserFileScreenTest, TheCaptionsReadInEveryScheme) {
    for (int scheme = 0; scheme < 4; ++scheme) {
        SCOPED_TRACE(scheme);
        // The screen takes its looks from the record when it opens, so the scheme is set first and
        // the screen is popped after each round.
        slot1->scheme = scheme;
        ASSERT_NE(show(1, true), nullptr);
        // Findings are gathered into one text, so a failure names all the unreadable captions of a
        // scheme at once; findings of other rules are passed over.
        std::string unreadable;
        for (const auto& f : ui::testing::LayoutCheck().run(*app->window()))
            if (f.rule == ui::testing::LayoutFinding::Rule::Unreadable)
                unreadable += ui::testing::describe(f) + "\n";
        EXPECT_EQ(unreadable, "");
        app->navController()->popViewController(false);
        loop.advance(1);
    }
}
