/*
 * Exercises the notes list of the home screen against a real user file in a test context: adding,
 * editing, deleting, retrying after a failure and sizing the rows. A separate writer object stores
 * the starting notes, then the list under test loads them and takes edits through takeEdit, whose
 * outcome is compared with the list in memory, the stored notes and the picture files. Edits
 * address a note by its place in the list, while rows are one higher because row 0 is not a note.
 * The newest note comes first, so the helper moves the clock on between notes.
 */
#include "Classes/shell/HomeNotes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/entities/NotePic.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/graphics/Image.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

namespace fs = std::filesystem;

// Notes stored in a test's user file, read by the home screen's notes.
class HomeNotesTest : public ::testing::Test {
  protected:
    HomeNotesTest() : ctx(KV_BUNDLE_DIR), notes(ctx.context()) {}

    // Stores a note as the editor does and answers its id.
    int store(const std::string& text, bool picture = false) {
        // A writer of its own keeps the fixture's list unloaded, so a test decides when that list
        // first reads the file.
        HomeNotes writer(ctx.context());
        writer.loadIfNeeded();
        HomeNotes::Edit edit;
        // The tag keeps its default, which makes the edit a new note and not a change to an
        // existing one.
        edit.ok = edit.textDirty = true;
        edit.text = text;
        if (picture) {
            edit.imageDirty = true;
            edit.image = gfx::Image::blank(40, 30);
        }
        EXPECT_EQ(writer.takeEdit(edit), HomeNotes::Outcome::Saved);
        // A minute between notes gives them different times, so their order in the list is
        // certain.
        ctx.clock().set(ctx.clock().now() + 60);
        // The note just stored is the newest and therefore the first.
        return writer.notes().front()->idn;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& n : notes.notes()) out.push_back(n->text);
        return out;
    }
    // Reads through the model and not through the list under test, so a change made only in memory
    // shows up as a difference from texts().
    std::vector<std::string> storedTexts() {
        std::vector<std::string> out;
        for (const auto& n : ctx.model().notesMaxChars(0)) out.push_back(n->text);
        return out;
    }

    // The context must be declared before the notes, which are built from it and must be destroyed
    // first.
    kvtest::TestScreenContext ctx;
    HomeNotes notes;
};

TEST_F(HomeNotesTest, AnEditedOlderNoteMovesToTheTop) {
    store("Buy chalk");
    store("Deload next week");
    notes.loadIfNeeded();
    ASSERT_EQ(texts(), (std::vector<std::string>{"Deload next week", "Buy chalk"}));
    // Two notes give three rows, since row 0 holds no note.
    EXPECT_EQ(notes.rowCount(), 3);
    EXPECT_EQ(notes.noteAtRow(0), nullptr);

    // The argument is the place in the list, not the row: place 1 is "Buy chalk", shown in row 2.
    // The request carries the same number as its tag, and the edit hands it back to name the note.
    const TextEditRequest request = notes.editRequest(1);
    EXPECT_EQ(request.text, "Buy chalk");
    EXPECT_TRUE(request.preview);
    EXPECT_TRUE(request.allowImg);
    EXPECT_EQ(request.tag, 1);
    HomeNotes::Edit edit;
    edit.tag = 1;
    edit.ok = edit.textDirty = true;
    edit.text = "Buy chalk and tape";
    EXPECT_EQ(notes.takeEdit(edit), HomeNotes::Outcome::Saved);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Buy chalk and tape", "Deload next week"}));
    EXPECT_EQ(storedTexts(), texts());
}

TEST_F(HomeNotesTest, EmptiedTextWithThePictureRemovedDeletesTheNote) {
    const int id = store("Form check", true);
    const std::string picture = ctx.model().notePicFile(id);
    ASSERT_TRUE(fs::exists(picture));
    notes.loadIfNeeded();
    ASSERT_NE(notes.notes().front()->md5, "");
    EXPECT_EQ(notes.picturePath(*notes.notes().front()), picture);
    EXPECT_TRUE(notes.editRequest(0).image);

    HomeNotes::Edit edit;
    edit.tag = 0;
    // Text and image are both marked as changed but left empty, which means the user cleared the
    // one and removed the other. Nothing is left of the note, so it is deleted together with its
    // picture file.
    edit.ok = edit.textDirty = edit.imageDirty = true;
    EXPECT_EQ(notes.takeEdit(edit), HomeNotes::Outcome::Deleted);
    EXPECT_TRUE(notes.notes().empty());
    EXPECT_TRUE(storedTexts().empty());
    EXPECT_FALSE(fs::exists(picture));
}

TEST_F(HomeNotesTest, CancelledOrUnchangedEditsChangeNothing) {
    store("Keep");
    notes.loadIfNeeded();
    // The first pair is a changed text that was cancelled, the second a confirmed edit with
    // nothing changed. The text is empty in both, so wrongly taking either one would lose "Keep".
    for (const auto& [ok, dirty] : {std::pair{false, true}, std::pair{true, false}}) {
        HomeNotes::Edit edit;
        edit.tag = 0;
        edit.ok = ok;
        edit.textDirty = dirty;
        edit.text = "";
        EXPECT_EQ(notes.takeEdit(edit), HomeNotes::Outcome::Unchanged);
    }
    EXPECT_EQ(texts(), std::vector<std::string>{"Keep"});
    EXPECT_EQ(storedTexts(), std::vector<std::string>{"Keep"});
}

// The file refuses every change of notes: the list, the rows and the pictures stay.
TEST_F(HomeNotesTest, AFailedSaveOrDeleteChangesNothing) {
    const int id = store("Old", true);
    notes.loadIfNeeded();
    // The triggers come after the first note is stored, as they would refuse that one as well.
    // From here on an insert, update or delete on the notes table is aborted by the database.
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        "CREATE TRIGGER refuseNew BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END"));
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        "CREATE TRIGGER refuseEdit BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END"));
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON notes BEGIN SELECT RAISE(ABORT, "
        "'refused'); END"));
    HomeNotes::Edit added;
    added.ok = added.textDirty = added.imageDirty = true;
    added.text = "New";
    added.image = gfx::Image::blank(20, 20);
    EXPECT_EQ(notes.takeEdit(added), HomeNotes::Outcome::Failed);
    const TextEditRequest& retry = notes.retryRequest();
    // The new note never reached the file, so the retry still carries -1 and would add it. Text
    // and picture are both kept as unsaved, so the user loses nothing.
    EXPECT_EQ(retry.tag, -1);
    EXPECT_EQ(retry.text, "New");
    EXPECT_EQ(retry.image, added.image);
    EXPECT_TRUE(retry.textUnsaved && retry.imageUnsaved && retry.allowImg && !retry.preview);
    HomeNotes::Edit emptied;
    emptied.tag = 0;
    emptied.ok = emptied.textDirty = emptied.imageDirty = true;
    EXPECT_EQ(notes.takeEdit(emptied), HomeNotes::Outcome::Failed);
    // This takes a row, so 1 means the only note, the one at place 0.
    EXPECT_FALSE(notes.deleteRow(1));
    EXPECT_EQ(texts(), std::vector<std::string>{"Old"});
    EXPECT_EQ(storedTexts(), std::vector<std::string>{"Old"});
    EXPECT_TRUE(fs::exists(ctx.model().notePicFile(id)));
    // A refused insert yields no note id, and the picture must not be left behind under id 0
    // either.
    EXPECT_FALSE(fs::exists(ctx.model().notePicFile(0)));
}

// The text is stored and the note goes first; another try writes only the picture.
TEST_F(HomeNotesTest, APictureThatCannotBeWrittenIsTriedAgainForTheSavedNote) {
    const int id = store("Old");
    notes.loadIfNeeded();
    // A folder where the next note's picture goes: no file can be written there.
    fs::create_directories(ctx.model().notePicFile(id + 1));
    HomeNotes::Edit added;
    added.ok = added.textDirty = added.imageDirty = true;
    added.text = "New";
    added.image = gfx::Image::blank(20, 20);
    // Failed covers the half-done case too: the text is already stored and only the picture is
    // missing.
    EXPECT_EQ(notes.takeEdit(added), HomeNotes::Outcome::Failed);
    EXPECT_EQ(texts(), (std::vector<std::string>{"New", "Old"}));
    HomeNotes::Edit again;
    again.ok = again.imageDirty = true;
    again.tag = notes.retryRequest().tag;
    again.text = *notes.retryRequest().text;
    again.image = notes.retryRequest().image;
    // The note now exists at the top of the list, so the retry names place 0 instead of -1. Only
    // the picture is marked as changed, and a second "New" in the file would show that the note
    // had been added again.
    EXPECT_EQ(again.tag, 0);
    // Removes the empty folder that blocked the name, so the same picture can now be written
    // there.
    fs::remove(ctx.model().notePicFile(id + 1));
    EXPECT_EQ(notes.takeEdit(again), HomeNotes::Outcome::Saved);
    EXPECT_EQ(storedTexts(), (std::vector<std::string>{"New", "Old"}));
    EXPECT_TRUE(fs::is_regular_file(ctx.model().notePicFile(id + 1)));
}

TEST_F(HomeNotesTest, RowHeightsFollowTheMeasuredText) {
    struct Case {
        const char* text;
        bool picture;
        double height;
        const char* kind;
    };
    const std::string twoLines = "Squat depth felt better with the wider stance";
    const std::string manyLines =
        "Squat depth felt better with the wider stance today, knees tracked over the toes and "
        "the bar stayed over mid-foot for all five sets of five; keep it for next week";
    // A picture needs at least the middle height, so the same "Short" takes 45 points alone and 55
    // with a picture. The longer texts are kept in strings above because the table holds only
    // pointers.
    const Case cases[] = {{"Short", false, 45, "ng1"},
                          {twoLines.c_str(), false, 55, "ng2"},
                          {manyLines.c_str(), false, 85, "ng3"},
                          {"Short", true, 55, "ngp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        store(c.text, c.picture);
        // A fresh list is loaded in each pass. The note just stored is the newest and so stands in
        // row 1, whatever earlier passes left below it.
        HomeNotes list(ctx.context());
        list.loadIfNeeded();
        const double height = list.rowHeight(1, 320);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(list.cellKind(1, height), c.kind);
        EXPECT_EQ(list.rowHeight(0, 320), 45);
        EXPECT_EQ(list.cellKind(0, 45), "nga");
    }
    // The limits in numbers: a text height of 50 still fits the 55-point row and 51 goes to 85. A
    // picture lifts the 18-point text from 45 to 55.
    EXPECT_EQ(HomeNotes::heightForTextHeight(18, false), 45);
    EXPECT_EQ(HomeNotes::heightForTextHeight(50, false), 55);
    EXPECT_EQ(HomeNotes::heightForTextHeight(51, false), 85);
    EXPECT_EQ(HomeNotes::heightForTextHeight(18, true), 55);
}

}  // namespace
