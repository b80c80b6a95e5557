/*
 * Puts exercises into a day of the routine held by the details logic and fills in their planned
 * values. Picking changes the routine in memory, has the routine store write the day, then applies
 * the superset headers again. The option dialog works in two stages: applyPerfChoice() sets the
 * routine's fields and answers which step follows, and resetMoves() or refreshMoves() then goes
 * over the days and saves. Body weight and height go into each load of values, so they must be set
 * before.
 */
#include "Classes/routines/WkExAdding.h"

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/WkDetailsLogic.h"

std::shared_ptr<CDay> WkExAdding::day(int dayInd) const {
    const auto& wk = logic_.workout();
    if (!wk || dayInd < 0 || dayInd >= static_cast<int>(wk->days.size())) return nullptr;
    return wk->days[static_cast<size_t>(dayInd)];
}

// Moves without an exercise, such as superset headers, never count as a duplicate.
bool WkExAdding::isExIdnDuplicate(int dayInd, std::int32_t exIdn) const {
    auto d = day(dayInd);
    if (!d || !d->moves) return false;
    for (auto it = d->moves->rbegin(); it != d->moves->rend(); ++it)
        if ((*it)->ex && (*it)->ex->getIdn() == exIdn) return true;
    return false;
}

void WkExAdding::loadDefVals(CDay& d, int moveInd) {
    ctx_.open.exlog.cdayLoadDefValsToMoveInd(d, moveInd, nullptr, bodyWeightKg_, heightCm_);
}

// With planned performance off (type 0) the new move stays without planned values. `moveInd` must
// be a valid index, since it is not checked here.
void WkExAdding::planNewMove(CDay& d, int moveInd) {
    const auto& wk = logic_.workout();
    if (!wk || wk->perfSchedType == 0 || !d.moves) return;
    auto& m = *(*d.moves)[static_cast<size_t>(moveInd)];
    if (loadSetsFromHistory_) {
        // The move bears today's date only while its values load from history, then gets its own
        // date back.
        const double date = m.date;
        const KVModel* kv = ctx_.data.kv();
        m.date = kv ? kv->tdDate() : 0;
        loadDefVals(d, moveInd);
        m.date = date;
    } else {
        loadDefVals(d, moveInd);
        wk->createDefSetsForMove(m);
    }
    m.enforceExLogVals();
}

int WkExAdding::addExIdns(int dayInd, const std::vector<std::int32_t>& exIdns) {
    const auto& wk = logic_.workout();
    auto d = day(dayInd);
    KVModel* kv = ctx_.data.kv();
    if (!wk || !d || !kv) return 0;
    int added = 0;
    for (std::int32_t idn : exIdns) {
        auto ex = kv->exercises().exByIdn(idn, true);
        if (!ex) continue;
        auto m = d->addNewMoveWithExercise(ex);
        // Numbers count from 1 and indexes from 0: the third move gets num 3 and is planned at
        // index 2.
        m->num = static_cast<int32_t>(d->moves->size());
        planNewMove(*d, static_cast<int>(d->moves->size()) - 1);
        ++added;
    }
    // One write covers the whole batch, and none is made when no exercise was known.
    if (added > 0) kv->routines().wkReplaceDayInd(*wk, true, dayInd);
    wk->applySupsetHeaders();
    return added;
}

bool WkExAdding::addExIdn(int dayInd, int moveInd, std::int32_t exIdn) {
    const auto& wk = logic_.workout();
    auto d = day(dayInd);
    KVModel* kv = ctx_.data.kv();
    if (!wk || !d || !kv) return false;
    auto ex = kv->exercises().exByIdn(exIdn, true);
    if (!ex) return false;
    // A day without a move list gets an empty one, so the size can be read below. Replacing index
    // 0 there still fails, as 0 is not below size 0.
    if (!d->moves) d->moves.emplace();
    bool ok = false;
    if (moveInd < 0) {
        auto m = d->addNewMoveWithExercise(ex);
        m->num = static_cast<int32_t>(d->moves->size());
        planNewMove(*d, static_cast<int>(d->moves->size()) - 1);
        ok = kv->routines().wkInsertLastMoveInDayInd(*wk, true, dayInd);
    } else if (moveInd < static_cast<int>(d->moves->size())) {
        // The replacement keeps only the place: superset membership follows from it.
        auto m = std::make_shared<WMove>(0, moveInd + 1, ex);
        (*d->moves)[static_cast<size_t>(moveInd)] = m;
        planNewMove(*d, moveInd);
        ok = kv->routines().wkReplaceDayInd(*wk, true, dayInd, moveInd);
    }
    wk->applySupsetHeaders();
    return ok;
}

WkExAdding::PerfStep WkExAdding::applyPerfChoice(const PerfChoice& c) {
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    if (!wk || !kv) return PerfStep::Nothing;
    // The same type with reset 0 changes nothing, but a new nonzero type goes on to ResetMoves
    // even with reset 0.
    if (c.perfSchedType == wk->perfSchedType && c.reset == 0) return PerfStep::Nothing;
    wk->perfSchedType = c.perfSchedType;
    // Nothing is written yet on this path: the new type reaches the copy with the save in
    // refreshMoves().
    if (c.reset == 1) return PerfStep::RefreshMoves;
    if (wk->perfSchedType == 0) {
        kv->routines().wkUpdateHdr(*wk, true);
        return PerfStep::HeaderOnly;
    }
    wk->wtTrainType = c.wtTrainType;
    // A zero keeps the routine's own number: with sets 0 and reps 8 to 12, only the rep range
    // changes.
    if (c.wtSets != 0) wk->wtSets = c.wtSets;
    if (c.wtRepsFrom != 0) wk->wtRepsFrom = c.wtRepsFrom;
    if (c.wtRepsTo != 0) wk->wtRepsTo = c.wtRepsTo;
    return PerfStep::ResetMoves;
}

bool WkExAdding::resetMoves() {
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    if (!wk || !kv) return false;
    wk->createDefSets();
    wk->enforceExLogVals();
    for (const auto& d : wk->days) {
        if (!d->moves) continue;
        for (size_t i = 0; i < d->moves->size(); ++i)
            if ((*d->moves)[i]->ex) loadDefVals(*d, static_cast<int>(i));
    }
    return kv->routines().wkTmpSave(*wk);
}

bool WkExAdding::refreshMoves() {
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    if (!wk || !kv) return false;
    // Set before the loop and not cleared in this class, so moves added later also take their sets
    // from history.
    loadSetsFromHistory_ = true;
    for (const auto& d : wk->days) {
        if (!d->moves) continue;
        for (size_t i = 0; i < d->moves->size(); ++i) {
            auto& m = *(*d->moves)[i];
            // Superset header moves have no exercise and so no history.
            if (!m.ex) continue;
            const double date = m.date;
            m.date = kv->tdDate();
            loadDefVals(*d, static_cast<int>(i));
            m.date = date;
        }
    }
    return kv->routines().wkTmpSave(*wk);
}
