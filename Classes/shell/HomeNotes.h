#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/TextEditRequest.h"

class NotePic;
namespace gfx {
class Image;
}

// The home screen's notes without views: the list newest first (row 0 adds a note), the rows'
// texts, heights and kinds, what the note editor opens with, and what its result stores.
class HomeNotes {
  public:
    // The note editor's result as the home screen reads it when the editor has closed.
    struct Edit {
        int tag = -1;
        bool ok = false;
        bool textDirty = false;
        bool imageDirty = false;
        std::string text;
        std::shared_ptr<gfx::Image> image;
    };
    enum class Outcome { Unchanged, Saved, Deleted, Failed };

    explicit HomeNotes(const KVScreenContext& context);

    // Reads the notes, their texts cut to 250 characters, the first time only.
    void loadIfNeeded();
    const std::vector<std::shared_ptr<NotePic>>& notes() const { return notes_; }
    int rowCount() const { return static_cast<int>(notes_.size()) + 1; }
    // The note of a table row; null for the new-note row and rows past the end.
    const NotePic* noteAtRow(int row) const;
    // The note's picture file when it exists, else empty.
    std::string picturePath(const NotePic& note) const;
    // "<short date>  ", empty for a note without date.
    std::string datePrefix(const NotePic& note) const;

    // The row's height for the table's width: 45 for the new-note row, else by the measured
    // "date  text" (at least 50 with a picture): 45, 55 or 85.
    double rowHeight(int row, double tableWidth) const;
    static double heightForTextHeight(double textHeight, bool picture);
    // The width of a row's text in a table of that width: after the picture when there is one,
    // and short of the disclosure mark with a margin.
    static double textWidth(double tableWidth, bool picture);
    static constexpr double kDisclosureWidth = 40;
    // The reuse kind of a row's cell: "nga" new note, "ngp" with picture, else "ng1" to "ng3" by
    // height.
    std::string cellKind(int row, double height) const;

    // What the editor opens with for note `index` (-1: a new note).
    TextEditRequest editRequest(int index) const;
    // Stores the editor's result. A failed save or delete leaves the list and the files as they
    // were, but for a picture that could not be written after its note was saved.
    Outcome takeEdit(const Edit& edit);
    // After a failed takeEdit: the editor open again with what was not stored, for the note
    // where the list now has it.
    const TextEditRequest& retryRequest() const { return retry_; }
    // Deletes the note of a table row, with its picture; false when it cannot be deleted.
    bool deleteRow(int row);

  private:
    bool validIndex(int index) const {
        return index >= 0 && index < static_cast<int>(notes_.size());
    }

    KVScreenContext ctx_;
    bool loaded_ = false;
    std::vector<std::shared_ptr<NotePic>> notes_;
    TextEditRequest retry_;
};
