/*
 * Compares a logged day with the routine day it followed and returns the differences as numbered
 * proposals, name changes first and then the moves in day order. Each logged move is set against
 * its mvPlan and gives at most one proposal, from the first test that applies.
 */
#include "Classes/exlog/ExLogRoutineUpdate.h"

#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"

namespace {

// Nothing was logged: no sets for a move logged by sets, no totals for the others.
bool exUpdNothingLogged(const WMove& m) {
    const int32_t type = m.ex ? m.ex->getExType() : 0;
    if (type == 2 || type == 5) return m.setCount() == 0;
    return m.ttltm == 0 && m.ttldst == 0 && m.ttlcal == 0 && m.hrAvg == 0 && m.hrMax == 0;
}

std::string exUpdMoveText(WMove& m) {
    // An empty mask is filled first, so comparing may write to the plan and to the logged move.
    // Rest is masked out of the values asked for.
    if (m.actLogVals == 0) m.collectActLogVals();
    return WsTexts::exlogMoveToStr(&m, false, m.actLogVals & ~LogVal::Rest, ", ", " • ");
}

}  // namespace

std::vector<WkUpdateItem> ExLogRoutineUpdate::wkUpdItemsForDay(const ELDay& day,
                                                               const CDay& cdRoutine,
                                                               const Workout* workout) {
    std::vector<WkUpdateItem> items;
    if (!workout || workout->idn >= 0) return items;
    // With fewer than two days the day's title is compared with the workout's name; from two days
    // on the subtitle is, and the title is compared with the routine day's.
    if (workout->days.size() < 2) {
        if (day.title != workout->name) items.emplace_back(1, nullptr, nullptr);
    } else {
        if (day.subtitle != workout->name) items.emplace_back(1, nullptr, nullptr);
        if (day.title != cdRoutine.title) items.emplace_back(2, nullptr, nullptr);
    }
    if (!day.moves) return items;
    for (const auto& m : *day.moves) {
        if (!m->ex) continue;
        WMove* plan = m->mvPlan.get();
        if (m->num == 0 || exUpdNothingLogged(*m)) {
            // A move the routine does not plan has nothing to remove from it.
            if (plan) items.emplace_back(4, plan, nullptr);
            continue;
        }
        if (!plan) {
            items.emplace_back(3, nullptr, m.get());
        } else if (!plan->ex || plan->ex->getIdn() != m->ex->getIdn()) {
            items.emplace_back(5, plan, m.get());
        } else if (workout->perfSchedType >= 1 && exUpdMoveText(*plan) != exUpdMoveText(*m)) {
            items.emplace_back(6, plan, m.get());
        }
    }
    return items;
}
