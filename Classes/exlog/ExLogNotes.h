#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/SupsetMoveStats.h"

class CDay;
class WMove;

// Where the text of the log's note editor goes: the routine move's reminder, the day's note or
// the move's own note (in a superset: every member and the superset's header entry).
class ExLogNotes {
  public:
    enum class Target { Reminder, DayNote, MoveNote };
    // `loggedDay`: the screen shows a logged day (not a routine day being edited);
    // `reminderSelected`: the note-type control is shown with its reminder segment selected.
    static Target target(bool loggedDay, bool reminderSelected, bool inWorkout,
                         bool startOrEndPage);

    // The moves that take a move note, in order; for a superset its header entry (the move just
    // before the first member, a header without an exercise) first.
    static std::vector<std::shared_ptr<WMove>> moveNoteTakers(const CDay& day, int64_t moveInd,
                                                              bool supset,
                                                              const SupsetMoveStats& stats);
};
