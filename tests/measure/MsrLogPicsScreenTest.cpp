/*
 * Takes the progress pictures through their screens: the grid with its ticks, adding, mailing and
 * saving, the editor, the paged viewer and the single one. Where a test needs pictures, the
 * fixture draws plain ones and stores them through MsrPicStore before show() builds the grid; what
 * is on screen is then compared with the controller's logic and the store. The library folder, the
 * camera picture and the album's failure switch are shared by the whole program, so a test that
 * sets one also puts it back. The last test calls the viewer's rules directly, with numbers
 * instead of a screen.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/measure/MsrLogPicsController.h"
#include "Classes/measure/MsrPicController.h"
#include "Classes/measure/MsrPicEditController.h"
#include "Classes/measure/MsrPicStore.h"
#include "Classes/measure/MsrPicViewerRules.h"
#include "Classes/measure/PicController.h"
#include "Classes/measure/TouchTrackTableViewCell.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PhotoAlbum.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "tests/measure/MsrScreenTestBase.h"
#include "tests/support/TempDir.h"

namespace {

// The value runs from 0 to 1 and shifts the fill between blue and red: 0.3 gives red 0.3, green
// 0.5, blue 0.7. Different values make pictures that can be told apart.
std::shared_ptr<gfx::Image> gridPicture(double hue) {
    gfx::Canvas canvas({400, 300});
    canvas.setFillColor(gfx::Color::rgb(hue, 0.5, 1 - hue));
    canvas.fillRect({0, 0, 400, 300});
    return canvas.makeImage();
}

// The weight's progress pictures on the phone and the tablet.
class MsrLogPicsScreenTest : public MsrScreenTestBase {
  protected:
    MsrLogPicsScreenTest() : MsrScreenTestBase("MsrPics") {}
    ~MsrLogPicsScreenTest() override {
        screen.reset();
        releaseWindow();
    }
    void addPictures(int count) {
        MsrPicStore store(ctx.model(), 0);
        // The year's list is read again for each picture, so add() is handed the ones stored just
        // before. Up to a count of 11 the colour value i / 10 stays within 0 to 1.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(store.add(*gridPicture(i / 10.0), 1, ctx.model().tdDate(),
                                  store.year(year(), false)));
    }
    std::int64_t year() { return fnd::Calendar::current().components(ctx.model().tdDate()).year; }
    // Pictures and preferences a test needs have to be in place before this call, as the screen is
    // built from them. The reference stays good as long as the fixture holds the screen.
    MsrLogPicsController& show() {
        screen = std::make_shared<MsrLogPicsController>(ctx.context(), 0);
        ctx.show(screen);
        return *screen;
    }
    ui::TableView& table() { return find<ui::TableView>("tbl"); }
    // Taps the row at that x of its cell.
    bool tapRowAt(int row, double x) {
        auto* cell = ctx.driver().cellAt(table(), {0, row});
        if (!cell) return false;
        return ctx.driver().tapAt(*cell, {x, cell->bounds().height / 2});
    }
    int shownPictures(int row) {
        auto* cell = table().cellForRow({0, row});
        int shown = 0;
        // Each column's picture view has the tag 1 + 10 * column, so the third one is 21; its tick
        // has 4 + 10 * column, here 24. Places without a picture are hidden views or none and are
        // not counted.
        for (int i = 0; cell && i < screen->grid().picsPerRow(); ++i)
            if (auto* v = cell->contentView().viewWithTag(1 + 10 * i); v && !v->isHidden()) ++shown;
        return shown;
    }
    bool tickShown(int row, int column) {
        auto* cell = table().cellForRow({0, row});
        auto* tick = cell ? cell->contentView().viewWithTag(4 + 10 * column) : nullptr;
        return tick && !tick->isHidden();
    }

    std::shared_ptr<MsrLogPicsController> screen;
};

TEST_P(MsrLogPicsScreenTest, GridTicksAndDeletes) {
    const bool phone = std::string(GetParam().name) == "phone";
    addPictures(7);
    auto& pics = show();
    const int perRow = phone ? 3 : 5;
    EXPECT_EQ(pics.grid().picsPerRow(), perRow);
    EXPECT_EQ(table().numberOfRows(0), phone ? 3 : 2);
    const int lastRow = table().numberOfRows(0) - 1;
    // Seven pictures fill rows of 3, 3 and 1 on the phone and of 5 and 2 on the tablet, so the
    // last row shows 7 - 3 * 2 = 1 or 7 - 5 * 1 = 2.
    EXPECT_EQ(shownPictures(lastRow), 7 - perRow * lastRow);
    expectLayoutClean();
    snapshot("grid");

    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnEditCancel"))) << ctx.driver().lastError();
    EXPECT_TRUE(find<ui::Button>("btnAddPicAlbum").isHidden());
    EXPECT_FALSE(find<ui::Button>("bbiDelete").isEnabled());
    // A touch in the gap between two pictures ticks nothing; one on a picture ticks it.
    const auto& columns = pics.grid().columns();
    // A column is a pair of left and right edge, so second + 2 lies just past the first picture
    // and before the next.
    ASSERT_TRUE(tapRowAt(0, columns[0].second + 2)) << ctx.driver().lastError();
    EXPECT_FALSE(pics.logic().anyChecked());
    ASSERT_TRUE(tapRowAt(0, columns[1].first + 10));
    ASSERT_TRUE(tapRowAt(0, columns[0].first + 10));
    EXPECT_TRUE(tickShown(0, 0));
    EXPECT_TRUE(tickShown(0, 1));
    EXPECT_FALSE(tickShown(0, 2));
    EXPECT_TRUE(find<ui::Button>("bbiDelete").isEnabled());
    expectLayoutClean();
    snapshot("ticked");
    // The ticked pictures are copied now, because deleting ends the edit mode and their ids are
    // needed afterwards to look for the files.
    const auto gone = pics.logic().checked();
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("bbiDelete")));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("PicDelSelected")))
        << ctx.driver().lastError();
    EXPECT_EQ(pics.logic().pics().size(), 5u);
    EXPECT_EQ(table().numberOfRows(0), phone ? 2 : 1);
    for (const auto& pic : gone)
        EXPECT_FALSE(fnd::FileSystem::exists(ctx.model().measurements().msrPicFile(pic->idn)));
    EXPECT_FALSE(pics.logic().editing());
    EXPECT_FALSE(find<ui::Button>("btnAddPicAlbum").isHidden());
}

TEST_P(MsrLogPicsScreenTest, WithACameraTheTwoAddButtonsStandApart) {
    ui::ImagePickerController::setCameraPicture(gridPicture(0.5));
    show();
    // The camera is present only while the screen is built, which is when the second button is
    // decided on; it goes at once so that later tests run without one.
    ui::ImagePickerController::setCameraPicture(nullptr);
    const auto& camera = find<ui::Button>("btnAddPicCamera");
    const auto& album = find<ui::Button>("btnAddPicAlbum");
    ASSERT_FALSE(camera.isHidden());
    ASSERT_FALSE(album.isHidden());
    EXPECT_LE(camera.frame().x + camera.frame().width, album.frame().x);
    expectLayoutClean();
    snapshot("camera");
}

TEST_P(MsrLogPicsScreenTest, AddedFromTheLibraryAndMailed) {
    kvtest::TempDir library;
    ASSERT_TRUE(
        fnd::FileSystem::writeFileAtomically(library / "a.jpg", *gridPicture(0.3)->jpegData(0.8)));
    ui::ImagePickerController::setLibraryFolder(library.path());
    auto& pics = show();
    EXPECT_EQ(table().numberOfRows(0), 0);
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnAddPicAlbum"))) << ctx.driver().lastError();
    ctx.driver().settle();
    // The picker may be presented by the pictures' screen or by the navigation controller, so both
    // places are looked at.
    auto* picker = pics.presentedViewController()
                       ? dynamic_cast<ui::ImagePickerController*>(pics.presentedViewController())
                       : dynamic_cast<ui::ImagePickerController*>(
                             ctx.navController()->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->userPick(0));
    ctx.loop().advance(0.5);
    ctx.driver().settle();
    ui::ImagePickerController::setLibraryFolder({});
    if (std::string(GetParam().name) == "phone") {
        // A phone opens the editor of the new picture; the grid shows it once it closes.
        auto* editor =
            dynamic_cast<MsrPicEditController*>(ctx.navController()->presentedViewController());
        ASSERT_TRUE(editor);
        expectLayoutClean();
        snapshot("editor");
        // Cancel drops the edits, not the picture: it was stored before the editor opened and is
        // counted below.
        ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnCancel")));
        ctx.loop().advance(0.5);
        ctx.driver().settle();
        EXPECT_FALSE(ctx.navController()->presentedViewController());
    }
    ASSERT_EQ(pics.logic().pics().size(), 1u);
    EXPECT_EQ(table().numberOfRows(0), 1);
    EXPECT_EQ(shownPictures(0), 1);

    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnEditCancel")));
    // The button has switched to ticking, so this tap ticks the picture instead of opening it.
    ASSERT_TRUE(tapRowAt(0, pics.grid().columns()[0].first + 10));
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("bbiEmail")));
    ctx.driver().settle();
    auto* mail = dynamic_cast<ui::MailComposeViewController*>(
        ctx.navController()->presentedViewController());
    ASSERT_TRUE(mail);
    const auto message = mail->message();
    ASSERT_EQ(message.attachments.size(), 1u);
    EXPECT_EQ(message.attachments[0].mimeType, "image/jpeg");
    EXPECT_EQ(message.attachments[0].fileName,
              "msr" + std::to_string(pics.logic().pics()[0]->idn) + ".jpg");
    EXPECT_NE(message.subject.find(fnd::localized("Pic")), std::string::npos);
    EXPECT_FALSE(pics.logic().editing());
    mail->userCancel();
    ctx.driver().settle();
}

TEST_P(MsrLogPicsScreenTest, TickedPicturesGoToThePhotoAlbum) {
    kvtest::TempDir library;
    ui::ImagePickerController::setLibraryFolder(library.path());
    addPictures(3);
    auto& pics = show();
    const auto& columns = pics.grid().columns();
    for (const bool failing : {false, true}) {
        ui::PhotoAlbum::shared().setFailing(failing);
        ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnEditCancel")));
        ASSERT_TRUE(tapRowAt(0, columns[0].first + 10));
        ASSERT_TRUE(tapRowAt(0, columns[2].first + 10));
        ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("bbiSaveToPhotos")));
        ctx.loop().advance(0.2);
        ctx.driver().settle();
        EXPECT_FALSE(pics.logic().editing());
        // The recorded calls add up over the rounds: two after the first and four after the
        // second, so the message is taken away after a failure as well.
        EXPECT_EQ(ctx.callsNamed("hideActIndMsg").size(), failing ? 4u : 2u);
        EXPECT_EQ(ctx.driver().alert() != nullptr, failing);
        if (!failing) continue;
        ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("OK")));
        ctx.driver().settle();
        EXPECT_FALSE(ctx.driver().alert());
    }
    ui::PhotoAlbum::shared().setFailing(false);
    ui::ImagePickerController::setLibraryFolder({});
    // Two files from the working round and no third one: the failing round wrote nothing.
    EXPECT_TRUE(fnd::FileSystem::exists(library / "Saved 1.jpg"));
    EXPECT_TRUE(fnd::FileSystem::exists(library / "Saved 2.jpg"));
    EXPECT_FALSE(fnd::FileSystem::exists(library / "Saved 3.jpg"));
}

TEST_P(MsrLogPicsScreenTest, FriendsFileAndYearSwitch) {
    addPictures(2);
    // The pictures are stored first; the friend's file is set just before the screen is built. The
    // grid still lists them, but both ways to add are hidden.
    ctx.prefs.fileId = MsrPicsLogic::kFriendFile;
    auto& pics = show();
    EXPECT_TRUE(find<ui::Button>("btnAddPicAlbum").isHidden());
    EXPECT_TRUE(find<ui::Button>("btnAddPicCamera").isHidden());
    EXPECT_EQ(table().numberOfRows(0), 1);
    ASSERT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmYear"), 0));
    EXPECT_EQ(pics.logic().year(), year() - 1);
    EXPECT_EQ(table().numberOfRows(0), 0);
    // The titles move along with the choice: segment 0 led to the year before, and segment 1 now
    // carries the year being shown.
    EXPECT_EQ(find<ui::SegmentedControl>("sgmYear").title(1), std::to_string(year() - 1));
    expectLayoutClean();
}

TEST_P(MsrLogPicsScreenTest, EditorKeepsWhatIsNotChanged) {
    addPictures(1);
    const double today = ctx.model().tdDate();
    // The editor gets a copy of the stored picture, so a change shows up in stored() only once it
    // has been saved.
    auto pic = std::make_shared<MsrPic>(*MsrPicStore(ctx.model(), 0).year(year(), false)[0]);
    int closedWith = -1;
    auto& list = show();
    auto open = [&] {
        auto editor = std::make_shared<MsrPicEditController>(
            ctx.context(), pic, [&closedWith](int result) { closedWith = result; });
        list.presentViewController(editor, false);
        ctx.loop().advance(0.5);
        ctx.driver().settle();
        return editor;
    };
    auto stored = [&] { return MsrPicStore(ctx.model(), 0).year(year(), false); };

    // Only the note: the date stays.
    auto editor = open();
    ASSERT_TRUE(ctx.driver().type(find<ui::TextView>("edtNote"), "Front"));
    EXPECT_FALSE(find<ui::Button>("btnCloseKbd").isHidden());
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnSave")));
    ctx.loop().advance(0.5);
    ctx.driver().settle();
    EXPECT_EQ(closedWith, 0);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0]->note, "Front");
    EXPECT_EQ(stored()[0]->dt, today);

    // A date with a time of day is kept as that day's midnight; Cancel stores nothing.
    editor = open();
    ASSERT_TRUE(ctx.driver().tap(find<ui::TextField>("edtDate")));
    ASSERT_TRUE(ctx.driver().pickDate(ctx.pickers().dtp(), today - 3 * 86400 + 5 * 3600));
    EXPECT_EQ(editor->logic().tmpDate(), today - 3 * 86400);
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnCancel")));
    ctx.loop().advance(0.5);
    ctx.driver().settle();
    EXPECT_EQ(closedWith, 1);
    EXPECT_EQ(stored()[0]->dt, today);

    // Clearing the note shows the placeholder once the keyboard has gone; a date in another
    // year takes the picture out of this year's grid.
    editor = open();
    ASSERT_TRUE(ctx.driver().type(find<ui::TextView>("edtNote"), "x"));
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnClear")));
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnCloseKbd")));
    EXPECT_FALSE(find<ui::Label>("lblNotePlaceholder").isHidden());
    ASSERT_TRUE(ctx.driver().tap(find<ui::TextField>("edtDate")));
    // 400 days are more than any year has, so the new date falls into an earlier calendar year
    // whatever today is.
    ASSERT_TRUE(ctx.driver().pickDate(ctx.pickers().dtp(), today - 400 * 86400));
    ASSERT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK()));
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnSave")));
    ctx.loop().advance(0.5);
    ctx.driver().settle();
    // stored() asks for this year's pictures, so the moved one is missing from it, not deleted.
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(pic->note, "");
}

TEST_P(MsrLogPicsScreenTest, ViewerPagesDisplayAndDeletes) {
    addPictures(3);
    auto& list = show();
    const auto& columns = list.grid().columns();
    ASSERT_TRUE(tapRowAt(0, columns[2].first + 10));
    ctx.loop().advance(0.5);
    ctx.driver().settle();
    auto* viewer = dynamic_cast<MsrPicController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(viewer);
    // Opened on the last picture: that page and the one before.
    EXPECT_EQ(viewer->picInd(), 2);
    EXPECT_EQ(viewer->livePages(), (std::vector<int>{1, 2}));
    // The date is written in full: its button takes its share of the toolbar.
    const auto& date = find<ui::Button>("bbiPicName");
    EXPECT_GE(date.frame().width,
              gfx::textMeasurer().width(date.titleLabel().text(), date.titleLabel().font()));
    expectLayoutClean();
    snapshot("viewer");
    EXPECT_TRUE(viewer->hudVisible());
    ctx.loop().advance(3.1);
    EXPECT_FALSE(viewer->hudVisible());
    // A touch brings the display back; another one at once does not take it away.
    auto& pages = find<ui::ScrollView>("scrl");
    // Points in the scroll view count from the start of its content, so the offset is added to hit
    // the page on display.
    ASSERT_TRUE(ctx.driver().tapAt(pages, {pages.contentOffset().x + 50, 200}));
    ctx.loop().advance(0.05);
    EXPECT_TRUE(viewer->hudVisible());
    // This touch comes 0.05 s after the other, too soon to count.
    ASSERT_TRUE(ctx.driver().tapAt(pages, {pages.contentOffset().x + 50, 200}));
    ctx.loop().advance(0.05);
    EXPECT_TRUE(viewer->hudVisible());
    ctx.loop().advance(1);

    auto barShown = [&] {
        // The display hides itself as time passes, so it is brought back when needed before a bar
        // button can be tapped. A failed check leaves just the lambda, not the test.
        if (!viewer->hudVisible())
            ASSERT_TRUE(ctx.driver().tapAt(pages, {pages.contentOffset().x + 50, 200}));
        ctx.loop().advance(0.6);
        ctx.driver().settle();
    };
    // While a sheet is up (beside the bar on a tablet), a bar button only takes it away.
    if (std::string(GetParam().name) == "tablet") {
        barShown();
        ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("bbiPicActions")));
        ASSERT_TRUE(ctx.driver().alert());
        // The finger lands beside the sheet's popover, where the bar button lies.
        auto& edit = find<ui::Button>("bbiPicEdit");
        // The tap is aimed at a point of the window, not at the button, so it meets whatever takes
        // touches there while the sheet is up.
        ASSERT_TRUE(ctx.driver().tapAt(edit.convertRectTo(edit.bounds(), nullptr).center()))
            << ctx.driver().lastError();
        ctx.driver().settle();
        EXPECT_FALSE(ctx.driver().alert());
        EXPECT_FALSE(dynamic_cast<MsrPicEditController*>(viewer->presentedViewController()));
    }

    // Deleting the last picture shows the one before; deleting the only one left closes.
    for (const std::size_t left : {2u, 1u, 0u}) {
        barShown();
        ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("bbiPicDelete"))) << ctx.driver().lastError();
        ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("PicDel"))) << ctx.driver().lastError();
        ctx.loop().advance(0.5);
        ctx.driver().settle();
        // The viewer has closed after the last delete, so its pointer must not be read any more.
        if (left == 0) break;
        EXPECT_EQ(viewer->pics().size(), left);
        EXPECT_EQ(viewer->picInd(), static_cast<int>(left) - 1);
    }
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    EXPECT_TRUE(list.logic().pics().empty());
    EXPECT_EQ(table().numberOfRows(0), 0);
}

TEST_P(MsrLogPicsScreenTest, SingleViewerIgnoresTapsUntilItsBarHasGone) {
    addPictures(1);
    auto& list = show();
    auto pic = list.logic().pics()[0];
    pic->note = "After four weeks";
    auto single = std::make_shared<PicController>(ctx.context(), pic, nullptr);
    list.presentViewController(single, false);
    ctx.driver().settle();
    EXPECT_TRUE(single->barShown());
    expectLayoutClean();
    snapshot("single");
    for (const double at : {0.2, 0.9}) {
        // The advances are 0.2 s and 0.9 - 0.2 = 0.7 s, so the taps fall 0.2 s and 0.9 s after the
        // start of this loop.
        ctx.loop().advance(at - (at > 0.5 ? 0.2 : 0));
        ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnBgnd"))) << ctx.driver().lastError();
    }
    ctx.loop().advance(0.7);
    ctx.driver().settle();
    EXPECT_FALSE(single->barShown());
    // Once the bar has gone, a tap brings it back.
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnBgnd")));
    ctx.loop().advance(0.6);
    EXPECT_TRUE(single->barShown());
    EXPECT_EQ(single->messageResult(), 2);
}

TEST(MsrPicViewerRules, PagesNoteAndDisplay) {
    EXPECT_EQ(MsrPicViewerRules::pageAt(0, 375), 0);
    // The page changes at half a page width, 187.5 of 375: 187 is still page 0 and 188 is page 1.
    EXPECT_EQ(MsrPicViewerRules::pageAt(187, 375), 0);
    EXPECT_EQ(MsrPicViewerRules::pageAt(188, 375), 1);
    EXPECT_EQ(MsrPicViewerRules::pagesAlive(0, 1), (std::set<int>{0}));
    // Pages that do not exist are left out: the last of five keeps 3 and 4 but no 5, and a single
    // page keeps just itself.
    EXPECT_EQ(MsrPicViewerRules::pagesAlive(4, 5), (std::set<int>{3, 4}));
    EXPECT_EQ(MsrPicViewerRules::noteHeight(19), 44);
    // A low text of 19 still gets 44 and a high one of 400 gets 135; between them 90.5 gets 98, a
    // little more than the text.
    EXPECT_EQ(MsrPicViewerRules::noteHeight(90.5), 98);
    EXPECT_EQ(MsrPicViewerRules::noteHeight(400), 135);
    const MsrPicViewerRules::Hud shown{.shownAt = 10, .hiddenAt = 0, .visible = true};
    EXPECT_FALSE(MsrPicViewerRules::hidesOnTick(shown, 15));
    // The display was shown at 10. After exactly 5 s it stays and after 5.5 s it goes.
    EXPECT_TRUE(MsrPicViewerRules::hidesOnTick(shown, 15.5));
    EXPECT_FALSE(MsrPicViewerRules::touchToggles(shown, 10.25));
    // A touch counts again once a short time has passed since the display appeared: 0.25 s is too
    // soon, 0.35 s is enough.
    EXPECT_TRUE(MsrPicViewerRules::touchToggles(shown, 10.35));
}

// The device's name becomes part of the test's name, and GridTicksAndDeletes chooses its expected
// counts by that same name.
INSTANTIATE_TEST_SUITE_P(Devices, MsrLogPicsScreenTest, ::testing::ValuesIn(kMsrScreenDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
