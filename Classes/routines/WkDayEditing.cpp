/*
 * Applies changes of days, notes and supersets to the workout held by the details logic, and
 * writes them through the routine store. Operations that take a day or move index resolve it with
 * day and move, which answer null when it is out of range, so a bad index ends in a refusal and
 * not in a wrong write. Superset headers are stored as moves with a negative count, and the
 * superset operations apply them to the members after the store call. exerciseEdited works on a
 * newly read workout, which its caller has to adopt.
 */
#include "Classes/routines/WkDayEditing.h"

#include <algorithm>
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkDetailsLogic.h"

std::shared_ptr<Workout> WkDayEditing::workout() const {
    return logic_.workout();
}

KVModel* WkDayEditing::kv() const {
    return ctx_.data.kv();
}

// The range check here lets callers pass computed indices such as dayInd + step without testing
// them first.
std::shared_ptr<CDay> WkDayEditing::day(int dayInd) const {
    const auto& wk = logic_.workout();
    if (!wk || dayInd < 0 || dayInd >= static_cast<int>(wk->days.size())) return nullptr;
    return wk->days[static_cast<size_t>(dayInd)];
}

// A day without a move list counts as one without moves.
std::shared_ptr<WMove> WkDayEditing::move(int dayInd, int moveInd) const {
    auto d = day(dayInd);
    if (!d || !d->moves || moveInd < 0 || moveInd >= static_cast<int>(d->moves->size()))
        return nullptr;
    return (*d->moves)[static_cast<size_t>(moveInd)];
}

// ---- Days

bool WkDayEditing::addDay() {
    auto wk = workout();
    KVModel* db = kv();
    if (!wk || !db) return false;
    auto d = std::make_shared<CDay>(wk.get());
    d->moves.emplace();
    d->moves->reserve(10);
    wk->days.push_back(d);
    if (db->routines().wkInsertLastDay(*wk, true)) return true;
    // The day was appended before the insert, so a failed insert takes it off again.
    wk->days.pop_back();
    return false;
}

bool WkDayEditing::deleteDay(int dayInd) {
    auto wk = workout();
    KVModel* db = kv();
    if (!wk || !db || !day(dayInd)) return false;
    // The store goes first here: when it refuses, the list in memory still holds the day at the
    // same index.
    if (!db->routines().wkDeleteDayInd(*wk, true, dayInd, true)) return false;
    wk->days.erase(wk->days.begin() + dayInd);
    return true;
}

bool WkDayEditing::duplicateDay(int dayInd) {
    auto wk = workout();
    KVModel* db = kv();
    auto d = day(dayInd);
    if (!wk || !db || !d) return false;
    auto copy = d->copy();
    // With the source's uid the copy would look up the source's log dates; uid 0 makes
    // logDatesNewestFirst answer with none.
    copy->uid = 0;
    wk->days.push_back(copy);
    return db->routines().wkTmpSave(*wk);
}

// Both places must exist: step -1 on day 0 asks for day -1, finds none and returns false before
// anything is swapped.
bool WkDayEditing::moveDay(int dayInd, int step) {
    auto wk = workout();
    KVModel* db = kv();
    const int other = dayInd + step;
    if (!wk || !db || !day(dayInd) || !day(other)) return false;
    std::swap(wk->days[static_cast<size_t>(dayInd)], wk->days[static_cast<size_t>(other)]);
    return db->routines().wkTmpSave(*wk);
}

// ---- Day menus

std::vector<std::string> WkDayEditing::viewMenuKeys(bool canLog, bool showMuscles) {
    std::vector<std::string> keys;
    if (canLog) keys.emplace_back("exDoLog");
    keys.insert(keys.end(),
                {"wkDoEmail", showMuscles ? "wkMssHide" : "wkMssShow", "hmBMap", "History"});
    return keys;
}

// The order must match viewMenuKeys, where the log entry shifts the rest by one. Index 2 is
// ToggleMuscles when the day can be logged and BodyMap when it cannot; an index past the end or
// below 0 gives None.
WkDayEditing::DayChoice WkDayEditing::viewMenuChoice(int index, bool canLog) {
    if (canLog && index == 0) return DayChoice::Log;
    static const DayChoice after[] = {DayChoice::Email, DayChoice::ToggleMuscles,
                                      DayChoice::BodyMap, DayChoice::History};
    const int i = index - (canLog ? 1 : 0);
    return i >= 0 && i < 4 ? after[i] : DayChoice::None;
}

// "Delete" has to stay first, because the screen takes the first key for its destructive button. A
// new entry needs its counterpart at the same place in editMenuChoice.
std::vector<std::string> WkDayEditing::editMenuKeys(bool showMuscles) {
    return {"Delete", "editDuplicate", "▲", "▼", showMuscles ? "wkMssHide" : "wkMssShow",
            "hmBMap", "History"};
}

WkDayEditing::DayChoice WkDayEditing::editMenuChoice(int index) {
    static const DayChoice choices[] = {
        DayChoice::Delete,        DayChoice::Duplicate, DayChoice::MoveUp, DayChoice::MoveDown,
        DayChoice::ToggleMuscles, DayChoice::BodyMap,   DayChoice::History};
    return index >= 0 && index < 7 ? choices[index] : DayChoice::None;
}

std::vector<fnd::AbsTime> WkDayEditing::logDatesNewestFirst(int dayInd) const {
    auto d = day(dayInd);
    KVModel* db = kv();
    if (!d || !db || d->uid == 0) return {};
    auto dates = db->routines().wkLogDatesForCDayUid(d->uid);
    std::sort(dates.begin(), dates.end(), std::greater<>());
    return dates;
}

// ---- Notes

std::string WkDayEditing::dayNote(int dayInd) const {
    auto d = day(dayInd);
    return d ? d->descr : std::string();
}

// Plain moves and header moves have supset below 1 and keep their own note. For a member, the
// header sits just before the first member while editing: with the first member at 3 the note
// belongs to move 2. Outside editing it belongs to move 3 itself.
int WkDayEditing::noteMoveInd(int dayInd, int moveInd) const {
    auto d = day(dayInd);
    auto m = move(dayInd, moveInd);
    if (!m) return -1;
    if (m->supset < 1) return moveInd;
    const auto stats = d->querySupsetMove(m.get());
    if (stats.firstMoveInd < 0) return moveInd;
    return logic_.editing() ? std::max(stats.firstMoveInd - 1, 0) : stats.firstMoveInd;
}

// Differs from noteMoveInd in that it does not step back to the header while editing, since a
// header has no exercise whose sets could be planned.
int WkDayEditing::setsMoveInd(int dayInd, int moveInd) const {
    auto d = day(dayInd);
    auto m = move(dayInd, moveInd);
    if (!m) return -1;
    if (m->supset < 1) return moveInd;
    const auto stats = d->querySupsetMove(m.get());
    return stats.firstMoveInd < 0 ? moveInd : stats.firstMoveInd;
}

bool WkDayEditing::setDayNote(int dayInd, const std::string& text) {
    auto wk = workout();
    auto d = day(dayInd);
    KVModel* db = kv();
    if (!wk || !d || !db) return false;
    d->descr = text;
    return db->routines().wkUpdateDayHdrInd(*wk, logic_.editing(), dayInd);
}

bool WkDayEditing::setMoveNote(int dayInd, int moveInd, const std::string& text) {
    auto wk = workout();
    auto d = day(dayInd);
    auto m = move(dayInd, moveInd);
    KVModel* db = kv();
    if (!wk || !m || !db) return false;
    const bool tmp = logic_.editing();
    m->descr = text;
    // A header is recognised by two signs together: no exercise and a negative supset.
    const bool header = !m->ex && m->supset < 0;
    if (tmp && header) {
        // Applying the headers carries the note to the members, so it must come before the write,
        // which then covers the day and not one move.
        d->applySupsetHeaders();
        return db->routines().wkUpdateMoveHdrForDayInd(*wk, tmp, dayInd);
    }
    if (!tmp && m->supset >= 1) {
        const auto stats = d->querySupsetMove(m.get());
        // With a first member at 2 and three members, moves 2, 3 and 4 take the text. Several
        // moves have changed, so the write below names no single move.
        for (int i = 0; i < stats.movesCount; ++i)
            if (auto member = move(dayInd, stats.firstMoveInd + i)) member->descr = text;
        return db->routines().wkUpdateMoveHdrForDayInd(*wk, tmp, dayInd);
    }
    return db->routines().wkUpdateMoveHdrForDayInd(*wk, tmp, dayInd, moveInd);
}

// ---- Supersets

bool WkDayEditing::addSuperset(int dayInd) {
    auto wk = workout();
    auto d = day(dayInd);
    KVModel* db = kv();
    if (!wk || !d || !db) return false;
    if (!d->moves) d->moves.emplace();
    auto header = std::make_shared<WMove>(0, 0, nullptr);
    // A header's supset is its member count negated, so -2 stands for two exercises.
    header->supset = -2;
    d->moves->push_back(header);
    // Move numbers count from 1, so the size after the append is the new move's number: the fifth
    // move gets 5.
    header->num = static_cast<int32_t>(d->moves->size());
    const bool ok = db->routines().wkInsertLastMoveInDayInd(*wk, true, dayInd);
    wk->applySupsetHeaders();
    return ok;
}

bool WkDayEditing::resizeSuperset(int dayInd, int moveInd, int segment) {
    auto wk = workout();
    auto m = move(dayInd, moveInd);
    KVModel* db = kv();
    if (!wk || !m || !db || m->ex || m->supset >= 0) return false;
    // From -3, segment 0 gives n = 2 and a supset of -2. A second tap leaves n at 2, and the
    // method returns false without writing; segment 1 ends the same way.
    int n = -m->supset;
    if (segment == 0 && n > 2) --n;
    if (segment == 2 && n < 30) ++n;
    if (n == -m->supset) return false;
    m->supset = -n;
    const bool ok = db->routines().wkReplaceDayInd(*wk, true, dayInd, moveInd);
    wk->applySupsetHeaders();
    return ok;
}

bool WkDayEditing::moveSuperset(int dayInd, int moveInd, int step) {
    auto wk = workout();
    auto d = day(dayInd);
    auto m = move(dayInd, moveInd);
    KVModel* db = kv();
    if (!wk || !m || !db || m->ex || m->supset >= 0) return false;
    d->moveSSAtIndex(moveInd, step);
    // The shift changes the order of the moves, so their numbers are rewritten before the headers
    // are applied again.
    const bool ok = db->routines().wkRenumMovesForDayInd1(*wk, true, dayInd, -1);
    d->applySupsetHeaders();
    return ok;
}

// Changes nothing in the move itself: it is stored as it stands now, and the headers are then
// applied across the whole workout.
bool WkDayEditing::supsetSettingsClosed(int dayInd, int moveInd) {
    auto wk = workout();
    KVModel* db = kv();
    if (!wk || !db || !move(dayInd, moveInd)) return false;
    const bool ok = db->routines().wkReplaceDayInd(*wk, true, dayInd, moveInd);
    wk->applySupsetHeaders();
    return ok;
}

// The held workout is left as it was, so the caller must switch to the returned one; otherwise
// later edits would go to the old objects.
std::shared_ptr<Workout> WkDayEditing::exerciseEdited(const std::shared_ptr<KVEx>& ex) {
    auto wk = workout();
    KVModel* db = kv();
    if (!wk || !db || !ex) return nullptr;
    const bool tmp = logic_.editing();
    auto fresh = tmp ? db->routines().wkTmpByIdn(wk->idn) : db->routines().wkByIdn(wk->idn);
    if (!fresh) return nullptr;
    if (tmp) fresh->applySupsetHeaders();
    routinesSelection(ctx_.open.routines).workout = fresh;
    for (size_t d = 0; d < fresh->days.size(); ++d) {
        const auto& moves = fresh->days[d]->moves;
        if (!moves) continue;
        for (size_t m = 0; m < moves->size(); ++m) {
            WMove& move = *(*moves)[m];
            // Moves without an exercise, such as superset headers, are passed over along with
            // those of other exercises.
            if (!move.ex || move.ex->getIdn() != ex->getIdn()) continue;
            // All matching moves share the one edited record. The mask is enforced after the
            // record is set and before the write, so that the stored values fit the new record.
            move.ex = ex;
            move.enforceExLogVals();
            db->routines().wkReplaceDayInd(*fresh, tmp, static_cast<int>(d), static_cast<int>(m));
        }
    }
    return fresh;
}
