/*
 * Tests the notes kept by KVModel: the text shown in lists, the date stamped on saving, the order,
 * and deletion together with the picture file. The save helper hands a NotePic to noteSave, which
 * fills in its id and date, and the tests use that id to edit, find and delete the note.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/NotePic.h"
#include "tests/data/MsrDbFixture.h"

namespace {

class Notes : public kvtest::MsrDbFixture {
  protected:
    NotePic save(const std::string& text, const std::string& md5 = "") {
        NotePic note;
        note.text = text;
        note.md5 = md5;
        EXPECT_TRUE(kv->noteSave(note));
        return note;
    }
};

TEST_F(Notes, ListedTextsAreTrimmedAndCutToTheMaximum) {
    save("  abcdefghijklmnopq\n");
    // At 10 the trimmed text is cut and gets three dots; at 17, its exact length, nothing is cut;
    // 0 means no maximum and returns the text untrimmed.
    struct Case {
        int maxChars;
        const char* listed;
    } cases[] = {{10, "abcdefghij..."}, {17, "abcdefghijklmnopq"}, {0, "  abcdefghijklmnopq\n"}};
    for (const Case& c : cases) {
        auto notes = kv->notesMaxChars(c.maxChars);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0]->text, c.listed) << c.maxChars;
    }
}

TEST_F(Notes, SavingStampsTheNoteAndListsTheLatestFirst) {
    clock.set(kNow + 0.25);
    NotePic first = save("first");
    NotePic second = save("second");
    EXPECT_GE(first.idn, 1);
    EXPECT_EQ(second.idn, first.idn + 1);
    EXPECT_EQ(first.date, clock.now());
    auto notes = kv->notesMaxChars(0);
    ASSERT_EQ(notes.size(), 2u);
    // Same second: the later insert comes first.
    EXPECT_EQ(notes[0]->idn, second.idn);
    // The note in memory keeps the quarter second, while the listed date is in whole seconds.
    EXPECT_EQ(notes[0]->date, kNow);

    clock.advance(60);
    // Saving a note that has an id updates its row, and the new date moves it ahead of the second.
    first.text = "edited";
    ASSERT_TRUE(kv->noteSave(first));
    notes = kv->notesMaxChars(0);
    EXPECT_EQ(notes[0]->idn, first.idn);
    EXPECT_EQ(*kv->noteForId(first.idn), "edited");
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 2);
    EXPECT_FALSE(kv->noteForId(999));
}

TEST_F(Notes, DeletingRemovesRowAndPicture) {
    NotePic plain = save("plain");
    NotePic pictured = save("pictured", "0123456789abcdef0123456789abcdef");
    std::ofstream(kv->notePicFile(pictured.idn)) << "jpeg";

    auto pics = kv->noteListAllPics();
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0]->idn, pictured.idn);
    EXPECT_EQ(pics[0]->name, pictured.md5);

    ASSERT_TRUE(kv->noteDelete(plain.idn));
    ASSERT_TRUE(kv->noteDelete(pictured.idn));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 0);
    EXPECT_FALSE(std::filesystem::exists(kv->notePicFile(pictured.idn)));
}

TEST_F(Notes, ADeleteRolledBackByItsCallerKeepsThePicture) {
    NotePic pictured = save("pictured", "0123456789abcdef0123456789abcdef");
    std::ofstream(kv->notePicFile(pictured.idn)) << "jpeg";
    {
        // Leaving the block without a commit rolls the deletion back. A removed file could not be
        // brought back that way, so the picture must outlive noteDelete while an outer transaction
        // is open.
        SqlTransaction caller(kv->db());
        ASSERT_TRUE(kv->noteDelete(pictured.idn));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
    EXPECT_TRUE(std::filesystem::exists(kv->notePicFile(pictured.idn)));
}

}  // namespace
