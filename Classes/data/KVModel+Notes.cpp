/*
 * Lists, reads, saves and deletes notes in the notes table and handles the picture file that
 * belongs to a note. The file name is derived from the note's id alone, while the md5 column tells
 * whether a note has a picture. Changes to the record in memory or to the picture file wait until
 * the database change has gone through.
 */
#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/NotePic.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/IcuSupport.h"

namespace {

// Lengths are counted in UTF-16 units, as the list screens measure them; a cut never splits a
// surrogate pair.
std::string listedText(const std::string& text, int maxChars) {
    // Needs maxChars of at least 1, which notesMaxChars ensures. White space at both ends is
    // dropped before measuring, so it does not use up the limit.
    icu::UnicodeString u = fnd::icusupport::fromUtf8(text);
    int32_t start = 0;
    int32_t end = u.length();
    while (start < end && u_isUWhiteSpace(u.char32At(start))) start = u.moveIndex32(start, 1);
    // Steps back by whole code points, since a character may take two units.
    while (end > start) {
        int32_t before = u.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(u.char32At(before))) break;
        end = before;
    }
    icu::UnicodeString trimmed(u, start, end - start);
    if (trimmed.length() <= maxChars) return fnd::icusupport::toUtf8(trimmed);
    int32_t cut = maxChars;
    // With maxChars 5 and four letters followed by an emoji, unit 4 is the lead half, so the cut
    // moves to 4. The dots come on top of the limit.
    if (U16_IS_LEAD(trimmed.charAt(cut - 1))) --cut;
    return fnd::icusupport::toUtf8(icu::UnicodeString(trimmed, 0, cut)) + "...";
}

}  // namespace

// Newest first, with the higher id first among equal times. A maxChars below 1 returns the texts
// whole and untrimmed.
std::vector<std::shared_ptr<NotePic>> KVModel::notesMaxChars(int maxChars) {
    std::vector<std::shared_ptr<NotePic>> notes;
    SqlStatement statement(db(), "SELECT id, dt, note, md5 FROM notes ORDER BY dt DESC, id DESC");
    while (statement.step()) {
        auto note = std::make_shared<NotePic>();
        note->idn = statement.columnInt(0);
        note->date = fromDbTime(statement.columnDouble(1));
        if (maxChars < 1) {
            note->text = statement.columnText(2);
        } else if (!statement.isNull(2)) {
            note->text = listedText(statement.columnText(2), maxChars);
        }
        note->md5 = statement.columnText(3);
        notes.push_back(std::move(note));
    }
    return notes;
}

// A failed query, an unknown id and a NULL note all give nullopt; an empty note is returned as a
// value.
std::optional<std::string> KVModel::noteForId(int noteId) {
    SqlStatement statement(db(), "SELECT note FROM notes WHERE id=?");
    if (!statement.prepared()) return std::nullopt;
    statement.bindInt(1, noteId);
    if (!statement.step() || statement.isNull(0)) return std::nullopt;
    return statement.columnText(0);
}

// An idn below 1 inserts, any other updates. The time is always the current one, whatever
// note.date held.
bool KVModel::noteSave(NotePic& note) {
    SqlTransaction transaction(db());
    fnd::AbsTime now = fnd::clock().now();
    const std::int64_t dt = sqlWhole(toDbTime(now));
    bool inserting = note.idn < 1;
    if (inserting ? !userDb_.exec("INSERT INTO notes (dt, note, md5) VALUES (?,?,?)", dt, note.text,
                                  note.md5)
                  : !userDb_.exec("UPDATE notes SET dt=?, note=?, md5=? WHERE id=?", dt, note.text,
                                  note.md5, note.idn)) {
        return false;
    }
    // Read right after the insert, before another insert on this connection can change it.
    int newId = inserting ? static_cast<int>(sqlite3_last_insert_rowid(db())) : note.idn;
    if (!transaction.commit()) return false;
    // The record changes only after the commit, so a failed save leaves a new note with its old
    // idn and a retry inserts again.
    note.date = now;
    note.idn = newId;
    return true;
}

// The callback captures the id by value because it may run after this method has returned; the
// model itself must still exist then.
bool KVModel::noteDelete(int noteId) {
    if (!userDb_.exec("DELETE FROM notes WHERE id=?", noteId)) return false;
    // A caller's transaction that rolls back keeps the note, so it must keep its picture too.
    afterCommit(db(), [this, noteId] { notePicFileDelete(noteId); });
    return true;
}

void KVModel::notePicFileDelete(int noteId) {
    // The error_code overload keeps remove from throwing; a note without a picture file is a
    // normal case.
    std::error_code ignored;
    std::filesystem::remove(notePicFile(noteId), ignored);
}

// Note 12 maps to "gn12.jpg" in the pictures folder. The path is returned whether or not the file
// exists.
std::string KVModel::notePicFile(int noteId) const {
    char name[32];
    std::snprintf(name, sizeof name, "gn%d.jpg", noteId);
    return (std::filesystem::path(fileInfo()->pathPics()) / name).string();
}

// Gives the id and md5 of each note that has a picture; an empty md5 means there is none.
std::vector<std::shared_ptr<IdNameTag>> KVModel::noteListAllPics() {
    std::vector<std::shared_ptr<IdNameTag>> pics;
    SqlStatement statement(db(), "SELECT id, md5 FROM notes");
    while (statement.step()) {
        std::string md5 = statement.columnText(1);
        if (md5.empty()) continue;
        pics.push_back(std::make_shared<IdNameTag>(statement.columnInt(0), md5));
    }
    return pics;
}
