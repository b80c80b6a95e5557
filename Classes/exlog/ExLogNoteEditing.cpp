/*
 * Reads and writes the text behind the log screen's note editor. The current page, the selected
 * segment and the presence of a logged day decide which object holds the text. Reading
 * (editorText) and writing (store, through target) each make that choice on their own, so a change
 * to one has to be matched in the other. Texts are set on the objects in memory first and then
 * written through the session's saver or the routine store.
 */
#include "Classes/exlog/ExLogNoteEditing.h"

#include <algorithm>

#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogSession.h"

namespace {

// The planned move counts only when it plans the move's exercise.
const WMove* noteEditingPlan(const WMove* move) {
    if (!move || !move->mvPlan) return nullptr;
    const auto& plan = *move->mvPlan;
    // The exercises are compared only when both sides have one, so a move or plan without an
    // exercise still keeps its plan.
    if (plan.ex && move->ex && plan.ex->getIdn() != move->ex->getIdn()) return nullptr;
    return &plan;
}

}  // namespace

bool ExLogNoteEditing::startOrEndPage() const {
    return session_.inWorkout() && (session_.moveInd() == -1 || session_.atEndPosition());
}

ExLogNotes::Target ExLogNoteEditing::target(bool reminderSelected) const {
    return ExLogNotes::target(session_.elDay() != nullptr, reminderSelected, session_.inWorkout(),
                              startOrEndPage());
}

// No value means that nothing can hold a reminder here, while an empty string is a holder without
// text. The note branches fall back to an empty string instead.
std::optional<std::string> ExLogNoteEditing::editorText(bool reminderSelected) const {
    if (reminderSelected) {
        if (startOrEndPage())
            return session_.position().cdRoutine()
                       ? std::optional(session_.position().cdRoutine()->descr)
                       : std::nullopt;
        const WMove* plan = noteEditingPlan(session_.wmove().get());
        return plan ? std::optional(plan->descr) : std::nullopt;
    }
    if (startOrEndPage()) return session_.cday() ? session_.cday()->descr : std::string();
    return session_.wmove() ? session_.wmove()->descr : std::string();
}

std::string ExLogNoteEditing::reminder() const {
    return editorText(true).value_or("");
}

void ExLogNoteEditing::store(const std::string& text, bool reminderSelected) {
    switch (target(reminderSelected)) {
        case ExLogNotes::Target::Reminder:
            saveReminder(text);
            break;
        case ExLogNotes::Target::DayNote:
            storeDayNote(text);
            break;
        case ExLogNotes::Target::MoveNote:
            storeMoveNote(text);
            break;
    }
}

void ExLogNoteEditing::storeDayNote(const std::string& text) {
    CDay* day = session_.cday();
    if (!day) return;
    day->descr = text;
    // The header is written with the day's first performed move.
    auto* el = session_.elDay();
    // Until a move is performed the text stays on the day in memory and nothing is saved.
    if (!el || !el->hasPerformedMoves()) return;
    // Marked before the save, so that the save already finds the header changed.
    session_.wkHeader().dirty = true;
    session_.save();
}

void ExLogNoteEditing::storeMoveNote(const std::string& text) {
    const CDay* day = session_.cday();
    if (!day || !session_.wmove()) return;
    for (const auto& m : ExLogNotes::moveNoteTakers(*day, session_.moveInd(), session_.isSupset(),
                                                    session_.supsetStats()))
        m->descr = text;
    session_.saver().dbUpdateMoveHdr();
}

void ExLogNoteEditing::saveReminder(const std::string& text) {
    if (!session_.elDay()) {
        storeMoveNote(text);
        return;
    }
    const ExLogFollowed& followed = session_.followed();
    Workout* wk = followed.routine.get();
    KVModel* kv = ctx_.data.kv();
    if (startOrEndPage()) {
        const auto& routineDay = session_.position().cdRoutine();
        if (!routineDay) return;
        routineDay->descr = text;
        if (!wk || !kv) return;
        // The search compares pointers, so only the very same day object is found, and its offset
        // is the day index: the third day gives 2. When it isn't found, the text stays in memory
        // only.
        auto it = std::find(wk->days.begin(), wk->days.end(), routineDay);
        if (it != wk->days.end())
            kv->routines().wkUpdateDayHdrInd(*wk, false, static_cast<int>(it - wk->days.begin()));
        return;
    }
    const CDay* day = session_.cday();
    if (!day || !session_.wmove()) return;
    const int64_t d = followed.dayInd;
    for (const auto& m : ExLogNotes::moveNoteTakers(*day, session_.moveInd(), session_.isSupset(),
                                                    session_.supsetStats())) {
        // The takers of a superset start with its header entry, which has no exercise and so no
        // reminder; it is passed over here.
        if (!m->ex) continue;
        const int32_t r = session_.position().indInRoutine(*m);
        if (r < 0 || !m->mvPlan) continue;
        // The plan in memory takes the text even when the checks below keep the routine from being
        // written.
        m->mvPlan->descr = text;
        if (!wk || !kv || d < 0 || d >= static_cast<int64_t>(wk->days.size())) continue;
        // The routine's record is what is written.
        const auto& wday = wk->days[static_cast<size_t>(d)];
        if (wday && wday->moves && r < static_cast<int32_t>(wday->moves->size()))
            (*wday->moves)[static_cast<size_t>(r)]->descr = text;
        // Written once per member, each under its own index in the routine day, so a superset of
        // three planned moves makes three writes.
        kv->routines().wkUpdateMoveHdrForDayInd(*wk, false, static_cast<int>(d), r);
    }
}
