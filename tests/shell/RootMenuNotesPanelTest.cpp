/*
 * Drives the introduction, notes and tip panels and the schedule's e-mail button on a real home
 * screen, once for each of three devices. show() sets the device, builds a fresh context, saves a
 * schedule if wanted, and only then creates and shows the controller. The tests act through the
 * driver's taps, swipes and typing, then compare the screen with the model, the alert or the
 * recorded calls. A phone shows its notes in the schedule's table after a segment tap, while the
 * tablet has a separate notes table; notesTable() and tableAfterEditor() hide that difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/NotePic.h"
#include "Classes/entities/Schedule.h"
#include "Classes/shell/HomeIntro.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Comes to 0x4B580021. The 2 multiplied by 16 matches the routine id that show() puts in wkIds, so
// change the two together.
constexpr std::int32_t kNotesPushDay = 0x4B580000 + 16 * 2 + 1;

// One device to run the tests on. The name becomes part of the test's name and of the snapshot
// file's name, and tablet() compares it with "tablet", so renaming that entry would send the
// tablet down the phone's path. The profile is a function pointer, so the profile is made when
// show() calls it and not while the parameters are being registered.
struct NotesDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
    const char* layout;
};

// The home screen with or without a schedule, on a phone of 375 points or a tablet.
class RootMenuNotesPanelTest : public ::testing::TestWithParam<NotesDevice> {
  protected:
    // The controller goes first because it was built on the context's data. The device profile is
    // global and outlives the fixture, so it is put back for the tests that run later in the same
    // process.
    ~RootMenuNotesPanelTest() override {
        home.reset();
        ctx.reset();
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }
    bool tablet() const { return std::string(GetParam().name) == "tablet"; }
    void show(bool withSchedule) {
        ui::Device::setProfile(GetParam().profile());
        KVLayoutTypes::registerAll();
        ctx = std::make_unique<kvtest::TestScreenContext>(KV_BUNDLE_DIR);
        ctx->model().routines().loadWkHeaders();
        if (withSchedule) {
            auto sch = std::make_shared<Schedule>();
            sch->wkIds = {2};
            for (int d = 0; d < 7; ++d) {
                auto day = std::make_shared<SchDay>();
                // Only the second day gets a session, in its first slot; the other six stay as
                // SchDay makes them.
                if (d == 1) day->wdUids()[0] = kNotesPushDay;
                sch->orderedDays.push_back(day);
            }
            ASSERT_TRUE(ctx->model().routines().schSave(*sch));
            // The schedule was saved straight through the store, so the context is told that what
            // it knows is out of date, before the controller is built.
            ctx->scheduleStale = true;
        }
        home = std::make_shared<RootMenuController>(GetParam().layout, ctx->context());
        ctx->show(home);
        // Half a second on the test's loop lets delayed work of the appearing screen run before a
        // test looks at it.
        ctx->loop().advance(0.5);
    }
    // The table of the notes: the tablet's own, else the schedule's after the switch.
    ui::TableView& notesTable() {
        if (!tablet()) {
            auto* segments = ctx->driver().find<ui::SegmentedControl>("sgmTip");
            // EXPECT and not ASSERT, since gtest's fatal assertions can only be used in functions
            // that return void.
            EXPECT_TRUE(segments && ctx->driver().tapSegment(*segments, 1));
            return *home->tblSch();
        }
        return *home->tblNotes();
    }
    // Taps the new-note row and types the text into the editor it opens. The editor covers the
    // home screen, which drops the phone's tables: a tap, not a selection the driver reads back
    // afterwards.
    void typeNewNote(const std::string& text) {
        ui::TableView& table = notesTable();
        // With no notes stored the table holds just the row for a new one, so row 0 is the row to
        // tap.
        ASSERT_EQ(table.numberOfRows(0), 1);
        auto* newNote = ctx->driver().cellAt(table, {0, 0});
        ASSERT_NE(newNote, nullptr);
        EXPECT_EQ(newNote->identifier(), "cellNewNote");
        ASSERT_TRUE(ctx->driver().tapAt(*newNote, {150, 20})) << ctx->driver().lastError();
        // The editor is looked for only after the loop has advanced and the driver has settled, as
        // it need not be up the moment the tap returns.
        ctx->loop().advance(0.1);
        ctx->driver().settle();
        ASSERT_NE(editor(), nullptr);
        ASSERT_TRUE(ctx->driver().type(*editor()->textView(), text));
    }
    // The notes' table once the home screen is back: the phone's panels were built anew.
    ui::TableView* tableAfterEditor() { return tablet() ? home->tblNotes() : home->tblSch(); }
    // Null when nothing is presented or when the presented controller is of another type, so the
    // tests also use it to see that the editor has closed.
    TextEditController* editor() {
        return dynamic_cast<TextEditController*>(ctx->navController()->presentedViewController());
    }
    // Writes a picture without comparing it to anything; the only check is that the file could be
    // written. The device's name is part of the file name, as in HomeNotes-tablet-notes.png, so
    // the three runs do not overwrite each other.
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx->window(),
            (out / ("HomeNotes-" + std::string(GetParam().name) + "-" + state + ".png")).string()));
    }

    std::unique_ptr<kvtest::TestScreenContext> ctx;
    std::shared_ptr<RootMenuController> home;
};

TEST_P(RootMenuNotesPanelTest, TheIntroductionRowsPlayTheirMovies) {
    show(false);
    ui::TableView& table = *home->tblSch();
    ASSERT_EQ(table.numberOfRows(0), 4);
    auto* cell = ctx->driver().cellAt(table, {0, 2});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->identifier(), "cellIntro");
    auto* title = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(11));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), HomeIntro::introLine1(2));
    // The row height depends on the width of the table, so the expected value is computed from the
    // width on this device and not written as a number.
    EXPECT_EQ(cell->frame().height, HomeIntro::rowHeight(2, table.frame().width));
    snapshot("intro");
    ASSERT_TRUE(ctx->driver().selectRow(table, {0, 2})) << ctx->driver().lastError();
    ctx->loop().advance(0.1);
    // at(0) throws when no movie was asked for, which gtest reports as a failure of this test.
    EXPECT_EQ(ctx->callsNamed("playIntroMovie").at(0).args, std::vector<std::string>{"30"});
}

// In every language each introduction row is high enough for its text in the label's own width:
// no line of it runs up over the heading.
TEST_P(RootMenuNotesPanelTest, EveryIntroductionTextFitsUnderItsHeadingInEveryLanguage) {
    fnd::Bundle& bundle = fnd::Bundle::main();
    // The language belongs to the shared main bundle and not to the fixture, so it is kept here
    // and restored at the end for later tests.
    const std::string saved = bundle.language();
    show(false);
    // Measured as the program measures, in the fonts it draws with; it outlives the context.
    static gfx::CairoTextMeasurer cairo;
    gfx::setTextMeasurer(&cairo);
    ui::TableView& table = *home->tblSch();
    for (const std::string lang : {"en", "de", "fr", "es", "ru", "ja"}) {
        ASSERT_TRUE(bundle.setLanguage(lang));
        // Rows already built hold the text of the previous language; the reload and the settling
        // give rows in the new one before they are measured.
        table.reloadData();
        ctx->driver().settle();
        for (int row = 0; row < HomeIntro::kRows; ++row) {
            SCOPED_TRACE(lang + " row " + std::to_string(row));
            auto* cell = ctx->driver().cellAt(table, {0, row});
            ASSERT_NE(cell, nullptr);
            auto* title = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(11));
            auto* text = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(12));
            ASSERT_TRUE(title && text);
            // The text is measured in the label's own font and width, with word wrap and no limit
            // on lines, so the result is the height of the whole text. A text needing 48 points in
            // a label 40 points high would fail.
            ui::TextStyle style;
            style.font = text->font();
            style.lines = 0;
            style.lineBreak = gfx::LineBreakMode::WordWrap;
            const double needed = ui::measureText(text->text(), style, text->frame().width).height;
            EXPECT_LE(needed, text->frame().height) << text->text();
            EXPECT_GE(text->frame().y, title->frame().maxY());
        }
    }
    bundle.setLanguage(saved);
}

// A note typed in the editor opened from the new-note row goes first in the list and the file;
// its swipe deletes it.
TEST_P(RootMenuNotesPanelTest, ANewNoteIsTypedSavedAndSwipedAway) {
    show(true);
    // An ASSERT inside the helper only leaves the helper. This wrapper stops the test as well, so
    // editor() is not dereferenced when no editor opened.
    ASSERT_NO_FATAL_FAILURE(typeNewNote("Deload next week"));
    ASSERT_TRUE(ctx->driver().tap(*editor()->okButton())) << ctx->driver().lastError();
    ctx->driver().settle();
    EXPECT_EQ(editor(), nullptr);
    // Fetched anew: on a phone the table that was tapped went away when the editor covered the
    // home screen.
    ui::TableView* table = tableAfterEditor();
    ASSERT_NE(table, nullptr);
    // The new-note row stays at index 0 and the stored note follows at index 1.
    ASSERT_EQ(table->numberOfRows(0), 2);
    auto* cell = ctx->driver().cellAt(*table, {0, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->identifier(), "cellNote");
    const auto stored = ctx->model().notesMaxChars(0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->text, "Deload next week");
    snapshot("notes");

    ASSERT_TRUE(ctx->driver().swipeDelete(*table, {0, 1})) << ctx->driver().lastError();
    // The screen and the file are checked separately, since a row could vanish while its note
    // stayed stored. The one row left is the new-note row.
    EXPECT_EQ(table->numberOfRows(0), 1);
    EXPECT_TRUE(ctx->model().notesMaxChars(0).empty());
}

// A file that refuses the note says so over the editor, which comes back with the typed text:
// once the file takes changes again, OK stores it and the home screen is back. A refused swipe
// says so too and keeps the row.
TEST_P(RootMenuNotesPanelTest, ARefusedNoteKeepsItsTextAndTheWayBackHome) {
    show(true);
    ASSERT_NO_FATAL_FAILURE(typeNewNote("Deload next week"));
    // Creates the triggers refuseINSERT and refuseDELETE. Each aborts its statement on the notes
    // table, so saving and deleting fail in the database itself. They come after the typing and
    // before OK, the first moment a note is written.
    for (const char* change : {"INSERT", "DELETE"})
        ASSERT_TRUE(ctx->model().sqlExecStatement(std::string("CREATE TRIGGER refuse") + change +
                                                  " BEFORE " + change +
                                                  " ON notes BEGIN SELECT RAISE(ABORT, "
                                                  "'refused'); END"));
    ASSERT_TRUE(ctx->driver().tap(*editor()->okButton())) << ctx->driver().lastError();
    ctx->driver().settle();
    // The refusal must come as an alert over the open editor and not through the context's
    // showMessage.
    EXPECT_FALSE(ctx->called("showMessage"));
    ASSERT_NE(ctx->driver().alert(), nullptr);
    EXPECT_EQ(ctx->driver().alert()->message(), fnd::localized("noteNotSaved"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->textView()->text(), "Deload next week");
    snapshot("refused");
    // The alert has to be answered before the editor below it can be tapped again.
    ASSERT_TRUE(ctx->driver().answerAlert(fnd::localized("OK"))) << ctx->driver().lastError();
    ctx->driver().settle();

    // Only the insert trigger is dropped; the delete trigger stays for the refused swipe further
    // down.
    ASSERT_TRUE(ctx->model().sqlExecStatement("DROP TRIGGER refuseINSERT"));
    ASSERT_TRUE(ctx->driver().tap(*editor()->okButton())) << ctx->driver().lastError();
    ctx->driver().settle();
    EXPECT_EQ(editor(), nullptr);
    ui::TableView* table = tableAfterEditor();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->numberOfRows(0), 2);
    const auto stored = ctx->model().notesMaxChars(0);
    // Exactly one note: the refused attempt left nothing behind and the second OK stored it once.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->text, "Deload next week");

    // The swipe itself succeeds although the deletion is refused, so this returns true; the
    // refusal shows in the alert and in the row count, which stays at two.
    ASSERT_TRUE(ctx->driver().swipeDelete(*table, {0, 1})) << ctx->driver().lastError();
    ctx->driver().settle();
    EXPECT_FALSE(ctx->called("showMessage"));
    ASSERT_NE(ctx->driver().alert(), nullptr);
    EXPECT_EQ(ctx->driver().alert()->message(), fnd::localized("noteNotDeleted"));
    EXPECT_EQ(table->numberOfRows(0), 2);
}

TEST_P(RootMenuNotesPanelTest, TheTipOfTheDayShowsItsPage) {
    show(true);
    // A phone has to switch to the third segment to see the tip; the tablet shows it at once.
    if (!tablet()) {
        auto* segments = ctx->driver().find<ui::SegmentedControl>("sgmTip");
        ASSERT_TRUE(segments && ctx->driver().tapSegment(*segments, 2));
    }
    ASSERT_NE(home->webView(), nullptr);
    EXPECT_FALSE(home->webView()->isHidden());
    EXPECT_NE(home->webView()->html().find("<p class=h2>"), std::string::npos);
    snapshot("tip");
}

TEST_P(RootMenuNotesPanelTest, TheFootersEmailSendsTheSchedulesPage) {
    show(true);
    auto* email = ctx->driver().find<ui::Button>("btnSchEmail");
    ASSERT_NE(email, nullptr);
    // The footer lies below the fold of the smallest phone: scrolled to, as a person does.
    ui::TableView& table = *home->tblSch();
    // A rectangle one point high at the very end of the content: with content 500 points high it
    // starts at 499, which brings the whole bottom edge into view.
    table.scrollRectToVisible({0, table.contentSize().height - 1, 1, 1});
    ctx->driver().settle();
    ASSERT_TRUE(ctx->driver().tap(*email)) << ctx->driver().lastError();
    ASSERT_TRUE(ctx->called("showEmailTheLog"));
    // The home screen hands itself over as the exporter, so the test can play the mail screen's
    // part and ask it for the file.
    ASSERT_EQ(ctx->emailExporter, home.get());
    KVExportRequest request;
    request.fromMe = true;
    EXPECT_TRUE(ctx->emailExporter->kvExportFile(request));
    EXPECT_EQ(ctx->callsNamed("schExportFile").at(0).args, std::vector<std::string>{"1"});
    // The exporter must pass the answer of schExportFile on: once the context is set to refuse,
    // the same request returns false.
    ctx->schExportAnswer = false;
    EXPECT_FALSE(ctx->emailExporter->kvExportFile(request));
}

// Runs the six tests on three devices, 18 runs in all. Each layout must suit the profile beside
// it, and the names may hold only letters, digits and underscores because gtest builds test names
// from them.
INSTANTIATE_TEST_SUITE_P(
    Devices, RootMenuNotesPanelTest,
    ::testing::Values(NotesDevice{"phone320", &ui::DeviceProfile::phone320x480, "RootMenu"},
                      NotesDevice{"phone375", &ui::DeviceProfile::phone375x667, "RootMenu6"},
                      NotesDevice{"tablet", &ui::DeviceProfile::tablet768x1024, "RootMenu-iPad"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
