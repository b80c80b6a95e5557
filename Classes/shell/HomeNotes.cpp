/*
 * Keeps the notes list in step with the stored notes and works out what each table row shows.
 * loadIfNeeded has to find an open user file before there are rows other than the new-note one.
 * Table rows are one ahead of list indexes: noteAtRow and deleteRow take rows, while editRequest
 * and takeEdit take indexes, with -1 for a new note. takeEdit changes the store first and the list
 * after it, and on failure leaves the edit in retry_ for the editor to open with again.
 */
#include "Classes/shell/HomeNotes.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/NotePic.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/TextDrawing.h"

namespace {

constexpr int kNotesMaxChars = 250;
constexpr double kNoteJpegQuality = 0.8;

// The editor for another try at an edit that was not stored, at the note's index (-1: new).
TextEditRequest noteRetryRequest(const HomeNotes::Edit& edit, int tag) {
    TextEditRequest request;
    request.allowImg = true;
    request.tag = tag;
    request.text = edit.text;
    request.image = edit.image;
    request.textUnsaved = edit.textDirty;
    request.imageUnsaved = edit.imageDirty;
    return request;
}

// Font, wrapping and unlimited lines have to match the note label in HomeNoteCells, or rows get
// the wrong height.
double noteTextHeight(const std::string& text, double width) {
    ui::TextStyle style;
    style.font = gfx::Font::system(17);
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    return std::min(200.0, ui::measureText(text, style, width).height);
}

}  // namespace

HomeNotes::HomeNotes(const KVScreenContext& context) : ctx_(context) {}

void HomeNotes::loadIfNeeded() {
    if (loaded_) return;
    KVModel* kv = ctx_.data.kv();
    // Not marked as loaded, so a later call tries again once a user file is open.
    if (kv == nullptr) return;
    notes_ = kv->notesMaxChars(kNotesMaxChars);
    loaded_ = true;
}

const NotePic* HomeNotes::noteAtRow(int row) const {
    return validIndex(row - 1) ? notes_[static_cast<size_t>(row - 1)].get() : nullptr;
}

std::string HomeNotes::picturePath(const NotePic& note) const {
    const KVModel* kv = ctx_.data.kv();
    if (kv == nullptr || note.idn < 1) return {};
    std::string path = kv->notePicFile(note.idn);
    // With the error code a file that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

std::string HomeNotes::datePrefix(const NotePic& note) const {
    if (note.date == 0) return {};
    return fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort).format(note.date) +
           "  ";
}

// A table of 320 leaves 275 for the text, or 225 beside a picture.
double HomeNotes::textWidth(double tableWidth, bool picture) {
    return std::trunc(tableWidth - (picture ? 55 : 5) - kDisclosureWidth);
}

double HomeNotes::heightForTextHeight(double textHeight, bool picture) {
    double h = std::trunc(textHeight);
    // A picture needs a row of at least 55, so a single line of 20 beside one counts as 50 and
    // never gives 45.
    if (h < 50 && picture) h = 50;
    if (h < 31) return 45;
    return h <= 50 ? 55 : 85;
}

double HomeNotes::rowHeight(int row, double tableWidth) const {
    const NotePic* note = noteAtRow(row);
    if (note == nullptr) return 45;
    // Measured as the cell shows it, in its text's font and width, so that no line is cut.
    const bool picture = !picturePath(*note).empty();
    return heightForTextHeight(
        noteTextHeight(datePrefix(*note) + note->text, textWidth(tableWidth, picture)), picture);
}

std::string HomeNotes::cellKind(int row, double height) const {
    const NotePic* note = noteAtRow(row);
    if (note == nullptr) return "nga";
    if (!picturePath(*note).empty()) return "ngp";
    return height <= 45 ? "ng1" : height <= 55 ? "ng2" : "ng3";
}

TextEditRequest HomeNotes::editRequest(int index) const {
    TextEditRequest request;
    request.allowImg = true;
    request.tag = index;
    if (!validIndex(index)) {
        request.tag = -1;
        return request;
    }
    const NotePic& note = *notes_[static_cast<size_t>(index)];
    // The list's texts may be cut to kNotesMaxChars, so the editor gets the text the store has
    // under the note's idn; the list's own serves when the store gives none.
    if (KVModel* kv = ctx_.data.kv()) request.text = kv->noteForId(note.idn).value_or(note.text);
    request.preview = true;
    if (const std::string path = picturePath(note); !path.empty())
        request.image = gfx::Image::fromFile(path);
    return request;
}

HomeNotes::Outcome HomeNotes::takeEdit(const Edit& edit) {
    if (!edit.ok || (!edit.textDirty && !edit.imageDirty)) return Outcome::Unchanged;
    const bool existing = validIndex(edit.tag);
    // Keeps the edit for retryRequest(). The tag is the note's index at the time of the failure,
    // which is not always the one the edit came with.
    const auto failed = [this, &edit](int tag) {
        retry_ = noteRetryRequest(edit, tag);
        return Outcome::Failed;
    };
    KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return failed(existing ? edit.tag : -1);
    // Worked on a copy: the list keeps the stored note until the store has taken the change.
    auto note = existing ? std::make_shared<NotePic>(*notes_[static_cast<size_t>(edit.tag)])
                         : std::make_shared<NotePic>();
    std::optional<std::string> jpeg;
    if (edit.imageDirty) {
        if (edit.image) {
            // Encoded before anything is stored, so a picture that cannot be encoded leaves note,
            // list and file untouched.
            jpeg = edit.image->jpegData(kNoteJpegQuality);
            if (!jpeg) return failed(existing ? edit.tag : -1);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(jpeg->data());
            note->md5 = KVUtils::md5ForData(std::span(bytes, jpeg->size()));
        } else {
            note->md5.clear();
        }
    }
    // Taken even when only the picture changed, so edit.text must always hold the note's whole
    // text.
    note->text = edit.text;
    // Whether the note will have a picture after this edit: the new one if it was changed, else
    // the file it already has.
    const bool picture = edit.imageDirty ? edit.image != nullptr : !picturePath(*note).empty();
    const auto at = notes_.begin() + (existing ? edit.tag : 0);
    // A note with neither text nor picture is not kept: a new one is dropped unsaved, a stored one
    // is deleted.
    if (note->text.empty() && !picture) {
        if (!existing) return Outcome::Unchanged;
        if (!kv->noteDelete(note->idn)) return failed(edit.tag);
        notes_.erase(at);
        return Outcome::Deleted;
    }
    if (!kv->noteSave(*note)) return failed(existing ? edit.tag : -1);
    // The saved note moves to the front, so one at index 3 becomes index 0, table row 1. The erase
    // comes first because the insertion would make `at` invalid.
    if (existing) notes_.erase(at);
    notes_.insert(notes_.begin(), note);
    if (!edit.imageDirty) return Outcome::Saved;
    // A failed encoding has already returned, so no data here means the picture was taken out.
    if (!jpeg) {
        kv->notePicFileDelete(note->idn);
        return Outcome::Saved;
    }
    // The note stands first now, its text stored: only the picture is still to write.
    if (!fnd::FileSystem::writeFileAtomically(kv->notePicFile(note->idn), *jpeg)) return failed(0);
    return Outcome::Saved;
}

bool HomeNotes::deleteRow(int row) {
    // Row 0 becomes -1 and is refused by validIndex, so the new-note row cannot be deleted.
    const int index = row - 1;
    KVModel* kv = ctx_.data.kv();
    if (!validIndex(index) || kv == nullptr) return false;
    if (!kv->noteDelete(notes_[static_cast<size_t>(index)]->idn)) return false;
    notes_.erase(notes_.begin() + index);
    return true;
}
