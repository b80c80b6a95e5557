/*
 * Decides where an edited note goes and which moves share it, from the arguments alone and without
 * keeping state.
 */
#include "Classes/exlog/ExLogNotes.h"

#include "Classes/entities/CDay.h"
#include "Classes/entities/WMove.h"

ExLogNotes::Target ExLogNotes::target(bool loggedDay, bool reminderSelected, bool inWorkout,
                                      bool startOrEndPage) {
    // Tested first, so a selected reminder wins on the start and end pages too.
    if (!loggedDay || reminderSelected) return Target::Reminder;
    if (inWorkout && startOrEndPage) return Target::DayNote;
    return Target::MoveNote;
}

std::vector<std::shared_ptr<WMove>> ExLogNotes::moveNoteTakers(const CDay& day, int64_t moveInd,
                                                               bool supset,
                                                               const SupsetMoveStats& stats) {
    std::vector<std::shared_ptr<WMove>> out;
    if (!day.moves) return out;
    const auto& moves = *day.moves;
    const auto count = static_cast<int64_t>(moves.size());
    if (!supset) {
        // An index of -1, or one past the end, yields an empty list.
        if (moveInd >= 0 && moveInd < count) out.push_back(moves[static_cast<size_t>(moveInd)]);
        return out;
    }
    const int64_t first = stats.firstMoveInd;
    if (first >= 1 && first - 1 < count) {
        const auto& header = moves[static_cast<size_t>(first - 1)];
        if (header && header->supset < 0 && !header->ex) out.push_back(header);
    }
    // With first 3 and two members, entry 2 is taken above if it is the header, then moves 3 and
    // 4. The day's end cuts the run short, and a negative first adds nothing.
    for (int64_t i = first; i >= 0 && i < first + stats.movesCount && i < count; ++i)
        out.push_back(moves[static_cast<size_t>(i)]);
    return out;
}
