/*
 * Connects a logged session with the routines, either by comparing it with the routine day it
 * followed or by turning it into a new day to edit. setSession() finds the owning routine, and
 * prepareToUpdateWk() uses that to link a copy of the session to the plan and collect update
 * items. saveAsWk() and addToRoutine() both end in editNewWkDay(), which saves a temporary routine
 * and opens it. addToRoutine() takes its index from the last routinesForAdding() call.
 */
#include "Classes/history/WkLogDayRoutine.h"

#include <algorithm>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/Workout.h"

namespace {

constexpr std::int32_t kWkLogDayMaxSplit = 8;

// A move that records nothing worth planning: a weights move without sets, any other without a
// single total.
bool wkLogDayMoveIsEmpty(const WMove& m) {
    if (m.ex && m.ex->getExType() == 2) return m.setCount() == 0;
    return m.ttltm == 0 && m.ttldst == 0 && m.ttlcal == 0 && m.hrAvg == 0 && m.hrMax == 0 &&
           m.angle == 0;
}

}  // namespace

WkLogDayRoutine::WkLogDayRoutine(const KVScreenContext& context) : ctx_(context) {}

// Without a session or a user file the id becomes 0, which makes prepareToUpdateWk() stop early.
void WkLogDayRoutine::setSession(std::shared_ptr<ELDay> session) {
    eldLog_ = std::move(session);
    KVModel* kv = ctx_.data.kv();
    baseWkIdn_ = eldLog_ && kv ? kv->routines().wkIdnByDayUid(eldLog_->uid) : 0;
}

void WkLogDayRoutine::prepareToUpdateWk() {
    // Cleared first, so an early return leaves no proposals from an earlier session behind.
    cdBase_.reset();
    elDay_.reset();
    wkupdItems_.clear();
    if (baseWkIdn_ == 0 || !eldLog_) return;
    ctx_.open.routines.loadWorkoutIfNeeded(baseWkIdn_);
    ctx_.open.routines.reloadWkDaysIfNeeded();
    const auto& wk = ctx_.open.routines.state().workout;
    // The shared state may still hold another routine if the requested one did not load.
    if (!wk || wk->idn != baseWkIdn_) return;
    for (const auto& day : wk->days) {
        if (day && day->uid == eldLog_->uid) {
            cdBase_ = day;
            break;
        }
    }
    if (!cdBase_) return;
    // linkMoves() skips a logged move that already has a plan, so links from an earlier run would
    // block new ones.
    for (const auto* day : {static_cast<CDay*>(eldLog_.get()), cdBase_.get()})
        if (day->moves)
            for (const auto& m : *day->moves) m->mvPlan.reset();
    // Linking appends the moves that were not performed, which must not show up in the session
    // itself.
    elDay_ = eldLog_->copy();
    linkMoves(*elDay_, *cdBase_);
    wkupdItems_ = ctx_.open.exlog.wkUpdItemsForDay(*elDay_, *cdBase_);
}

void WkLogDayRoutine::linkMoves(ELDay& logged, const CDay& planned) {
    if (!logged.moves) logged.moves.emplace();
    const CDay::MoveList plan = planned.moves ? *planned.moves : CDay::MoveList{};
    // A planned move serves one logged move at most: an exercise logged twice but planned once
    // leaves the second without a plan.
    std::vector<bool> taken(plan.size(), false);
    const auto pass = [&](auto&& matches) {
        for (const auto& l : *logged.moves) {
            if (l->mvPlan || !l->ex) continue;
            for (size_t i = 0; i < plan.size(); ++i) {
                if (taken[i] || !plan[i]->ex || plan[i]->ex->getIdn() != l->ex->getIdn() ||
                    !matches(*l, *plan[i]))
                    continue;
                l->mvPlan = plan[i];
                taken[i] = true;
                break;
            }
        }
    };
    // The strictest match runs first over all moves. A squat logged in superset 2 and planned both
    // alone and in superset 1 finds nothing here, then takes the superset one in the second pass
    // instead of the first in the list.
    pass([](const WMove& l, const WMove& p) { return l.supset == p.supset; });
    pass([](const WMove& l, const WMove& p) { return (l.supset > 0) == (p.supset > 0); });
    pass([](const WMove&, const WMove&) { return true; });
    for (size_t i = 0; i < plan.size(); ++i) {
        // A superset's header move plans no exercise.
        if (taken[i] || !plan[i]->ex) continue;
        // The number 0 is what editNewWkDay() later recognises as not performed.
        auto notPerformed = std::make_shared<WMove>(logged.date, 0, plan[i]->ex);
        notPerformed->mvPlan = plan[i];
        logged.moves->push_back(std::move(notPerformed));
    }
}

bool WkLogDayRoutine::saveAsWk() {
    if (!eldLog_) return false;
    Workout wk;
    wk.idn = 0;
    wk.name = eldLog_->title + " 1";
    wk.split = 1;
    wk.ordno = 0;
    wk.equip = 0;
    wk.dif = 0;
    auto day = std::make_shared<CDay>(&wk);
    wk.days.push_back(day);
    return editNewWkDay(wk, *day);
}

std::vector<std::string> WkLogDayRoutine::routinesForAdding() {
    std::vector<std::string> names;
    // Kept in step with the names, so a position in the returned list finds its routine id.
    addingWkIds_.clear();
    KVModel* kv = ctx_.data.kv();
    if (!kv) return names;
    for (const auto& wk : kv->routines().wkListCustom()) {
        addingWkIds_.push_back(wk->idn);
        names.push_back(wk->name);
    }
    return names;
}

bool WkLogDayRoutine::addToRoutine(std::size_t index) {
    if (index >= addingWkIds_.size() || !eldLog_) return false;
    const int idn = addingWkIds_[index];
    ctx_.open.routines.loadWorkoutIfNeeded(idn);
    ctx_.open.routines.reloadWkDaysIfNeeded();
    const auto& current = ctx_.open.routines.state().workout;
    if (!current || current->idn != idn) return false;
    // The day is added to the edit copy only: the routine itself changes when the user saves.
    auto wk = current->copy();
    // The edit copy keeps each superset behind its header move, as the routine editor does.
    for (const auto& day : wk->days) day->createSupsetHeaders();
    auto day = std::make_shared<CDay>(wk.get());
    // Added before the split is worked out, so it is counted: a split of 3 with three days becomes
    // 4, and nine days stop at 8.
    wk->days.push_back(day);
    // The routine's split is its number of days, which the editor shows and the list filters by.
    wk->split = std::clamp(std::max(wk->split, static_cast<std::int32_t>(wk->days.size())), 1,
                           kWkLogDayMaxSplit);
    return editNewWkDay(*wk, *day);
}

// Callers make sure that a session is set and that the day is already in the routine, since only
// the routine is saved.
bool WkLogDayRoutine::editNewWkDay(Workout& wk, CDay& day) {
    day.title = eldLog_->title;
    day.moves.emplace();
    // Old headers, moves not performed and empty moves stay out; the rest are copied, so editing
    // the routine does not alter the log.
    if (eldLog_->moves)
        for (const auto& m : *eldLog_->moves)
            if (m->ex && m->num != 0 && !wkLogDayMoveIsEmpty(*m)) day.moves->push_back(m->copy());
    // The filter dropped the headers, so they are rebuilt before being applied, and sets are
    // aligned once the supersets are settled.
    day.createSupsetHeaders();
    day.applySupsetHeaders();
    day.alignSupsetSet(-1, true, true, true);
    KVModel* kv = ctx_.data.kv();
    // The routine screen gets just an id, so the temporary copy has to be saved before it opens.
    if (!kv || !kv->routines().wkTmpSave(wk)) return false;
    ctx_.open.routines.showWorkoutDetailsForIdn(wk.idn, true, true);
    return true;
}
