/*
 * Takes a routine through editing with a temporary copy in the store: begin opens it and notes
 * whether planned performance was on, mustAskBeforeSaving compares the routine with that note, and
 * commit tidies the days and writes them back. begin has to come first, since it sets the state
 * the question relies on. The remaining methods copy, delete or look up routines, and leave and
 * remove also clear the shared selection when it points at the routine concerned.
 */
#include "Classes/routines/WkEditSession.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkLibrary.h"

namespace {

constexpr int kRestBit = 4;

bool movePlansSomething(WMove& move) {
    if (!move.ex) return false;
    // Type 2 counts as planned only through a nonzero weight in some set; other types are judged
    // by whether their log text is empty.
    if (move.ex->getExType() == 2) {
        if (!move.sets) return false;
        for (const auto& set : *move.sets)
            if (set->weight != 0) return true;
        return false;
    }
    // Zero is taken as not collected yet. The mask then drops the rest bit, turning 6 into 2, so a
    // rest time alone is not passed on as a plan.
    if (move.actLogVals == 0) move.collectActLogVals();
    return !WsTexts::exlogMoveToStr(&move, false, move.actLogVals & ~kRestBit, ", ", " • ").empty();
}

}  // namespace

bool WkEditSession::begin(Workout& wk) {
    oldPerfSchedType_ = wk.perfSchedType != 0;
    didOpenMovePerf_ = false;
    KVModel* kv = ctx_.data.kv();
    if (!kv) return false;
    // An existing temporary copy is kept, so beginning again does not start it over.
    if (kv->routines().wkTmpExists(wk.idn)) return true;
    return kv->routines().wkTmpBegin(wk);
}

bool WkEditSession::hasPlannedValues(const Workout& wk) {
    for (const auto& day : wk.days) {
        if (!day->moves) continue;
        for (const auto& move : *day->moves)
            if (movePlansSomething(*move)) return true;
    }
    return false;
}

// Asks only if planning was switched on during this session, no move's performance was opened and
// no move plans anything.
bool WkEditSession::mustAskBeforeSaving(const Workout& wk) const {
    if (oldPerfSchedType_ || wk.perfSchedType == 0 || didOpenMovePerf_) return false;
    return !hasPlannedValues(wk);
}

bool WkEditSession::commit(Workout& wk) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return false;
    for (const auto& day : wk.days) {
        if (!day->moves || day->moves->empty()) continue;
        // With planning off, leftover values are cleared from every move before the write.
        if (wk.perfSchedType == 0) {
            for (const auto& move : *day->moves) move->clearPerformance();
        } else {
            day->alignSupsetSet(-1, true, true, true);
        }
    }
    if (!kv->routines().wkTmpCommit(wk)) return false;
    kv->routines().schUnlinkDeletedWkDays();
    return true;
}

void WkEditSession::leave(const Workout* wk) {
    auto& current = routinesSelection(ctx_.open.routines).workout;
    if (wk && current.get() == wk) current.reset();
}

std::shared_ptr<Workout> WkEditSession::copy(const Workout& wk) {
    std::shared_ptr<Workout> copy = wk.copy();
    copy->idn = 0;
    copy->name += " 1";
    WkLibrary(routinesSelection(ctx_.open.routines), ctx_.data.kv()).saveWorkout(copy);
    return copy;
}

bool WkEditSession::remove(const Workout& wk) {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->routines().wkDelete(wk)) return false;
    kv->routines().schUnlinkDeletedWkDays();
    auto& current = routinesSelection(ctx_.open.routines).workout;
    // Left to the end because the selection may be the last owner of wk, which must not be touched
    // afterwards.
    if (current.get() == &wk) current.reset();
    return true;
}

std::optional<std::string> WkEditSession::sameRoutineIn(
    const Workout& wk, const std::shared_ptr<const KVFileInfo>& dst) {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !dst) return std::nullopt;
    std::shared_ptr<const KVFileInfo> home = kv->fileInfo();
    std::optional<std::string> name;
    if (kv->switchToFile(dst)) {
        if (auto same = kv->routines().wkHdrByUid(wk.uid)) name = same->name;
    }
    // Switches back even if the first switch failed; the name is already copied out by then.
    kv->switchToFile(home);
    return name;
}

bool WkEditSession::copyToFile(const std::shared_ptr<Workout>& wk,
                               const std::shared_ptr<const KVFileInfo>& dst) {
    KVModel* kv = ctx_.data.kv();
    return kv && wk && kv->copyWk(wk, dst) != 0;
}
