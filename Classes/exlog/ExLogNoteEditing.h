#pragma once

#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogNotes.h"

class ExLogSession;

// The note editor of the log screen: the text it opens with and where the edited text is
// stored (the routine's reminder, the workout's note or the move's note), written through.
class ExLogNoteEditing {
  public:
    ExLogNoteEditing(const KVScreenContext& context, ExLogSession& session)
        : ctx_(context), session_(session) {}

    // The start or end page of a workout.
    bool startOrEndPage() const;
    // `reminderSelected`: the note-type control is shown on its reminder segment.
    ExLogNotes::Target target(bool reminderSelected) const;
    // The text the editor opens with; none when the reminder has no planned move to hold it.
    std::optional<std::string> editorText(bool reminderSelected) const;
    // Stores the edited text where `target` sends it.
    void store(const std::string& text, bool reminderSelected);
    // The reminder is the routine's: the routine day's note on the start or end page, else the
    // planned move's of the shown move (every member of a superset), written to the routine.
    // A routine day being edited takes it as the move's own note.
    void saveReminder(const std::string& text);
    // The reminder of the shown page, empty when none.
    std::string reminder() const;

  private:
    void storeMoveNote(const std::string& text);
    void storeDayNote(const std::string& text);

    KVScreenContext ctx_;
    ExLogSession& session_;
};
