/*
 * Applies what the person chose for one set of the exercise log: edited details, delete, add,
 * move, copy, or a weight worked out from a percentage. The changes are made in memory on the
 * session's moves and sets, between a call to the session's saveOrCancel, which stores what was
 * typed, and one to onSetsListChange, which recomputes and writes. An action that needs a
 * confirmation or a hint is reported back in an Outcome. Swapping and copying also consult the
 * running timers, whose variables name a log, a move and a set.
 */
#include "Classes/exlog/ExLogSetActions.h"

#include <cmath>
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/SetDetailsLogic.h"

ExLogSetActions::ExLogSetActions(const KVScreenContext& context, ExLogSession& session)
    : ctx_(context), session_(session) {}

// For a superset, the range check drops indexes the day no longer holds: firstMoveInd 2 with
// movesCount 3 gives moves 2, 3 and 4, but only 2 and 3 in a day of four moves. Without a superset
// or a loaded day the result is the current move alone, or empty when there is none.
std::vector<std::shared_ptr<WMove>> ExLogSetActions::shownMoves() const {
    std::vector<std::shared_ptr<WMove>> moves;
    CDay* day = session_.cday();
    if (session_.isSupset() && day && day->moves) {
        const auto& stats = session_.supsetStats();
        for (int32_t k = 0; k < stats.movesCount; ++k) {
            const int64_t i = stats.firstMoveInd + k;
            if (i >= 0 && i < static_cast<int64_t>(day->moves->size()))
                moves.push_back((*day->moves)[static_cast<size_t>(i)]);
        }
    } else if (session_.wmove()) {
        moves.push_back(session_.wmove());
    }
    return moves;
}

// A cancelled result, or a row without a move or set, returns an empty Outcome and writes nothing.
// Otherwise the details are stored even when the chosen action only leads to a question.
ExLogSetActions::Outcome ExLogSetActions::afterSetDetails(const TableRowData& row, int32_t result,
                                                          int32_t settype, int32_t color,
                                                          const std::string& note,
                                                          const std::shared_ptr<WSet>& setSrc) {
    Outcome out;
    if (result == SetDetailsLogic::kCancel || !row.move || !row.elset) return out;
    session_.saveOrCancel();
    WSet& set = *row.elset;
    set.settype = settype;
    set.color = color;
    // A note is kept only with color 0; any other color clears it.
    set.note = color == 0 ? note : std::string();

    const int64_t s = row.setInd;
    const auto count =
        session_.wmove() ? static_cast<int64_t>(session_.wmove()->setCount()) : int64_t{0};
    switch (result) {
        case SetDetailsLogic::kDelete:
            // The only set left is never removed here.
            if (count < 2) break;
            if (s == count - 1) {
                session_.removeSetInd(s);
                out.listChanged = true;
            } else {
                // Removing a set that is not the last shifts the later ones, so it is only asked
                // about here. The number asked is 1-based: s = 1 of four sets asks about set 2.
                out.askTag = 13;
                out.askNumber = s + 1;
            }
            break;
        case SetDetailsLogic::kAdd:
            if (s == count - 1) {
                session_.addSetInd(s + 1);
                out.listChanged = true;
            } else {
                out.askTag = 14;
                // The new set would follow s, so its 1-based number is s + 2: after s = 1 of four
                // sets it becomes set 3.
                out.askNumber = s + 2;
            }
            break;
        case SetDetailsLogic::kUp:
            if (s >= 1) {
                moveSet(row, true);
                out.hint = "▲";
                out.hintSetInd = s - 1;
            }
            out.listChanged = true;
            break;
        case SetDetailsLogic::kDown:
            if (s >= 0) {
                moveSet(row, false);
                out.hint = "▼";
                out.hintSetInd = s + 1;
            }
            out.listChanged = true;
            break;
        case SetDetailsLogic::kCopy:
            if (!setSrc) break;
            out.copiedFields = copyValues(set, *setSrc, row.move->actLogVals, row.moveInd, s);
            out.hint = "↲";
            out.hintSetInd = s;
            break;
        default:
            break;
    }
    // The details and what the action did to the list are stored as one change.
    session_.onSetsListChange();
    return out;
}

void ExLogSetActions::deleteSet(int64_t s) {
    session_.saveOrCancel();
    session_.removeSetInd(s);
    session_.onSetsListChange();
}

void ExLogSetActions::addSetAfter(int64_t s) {
    session_.saveOrCancel();
    // addSetInd refuses when the set limit is reached, and then nothing is written.
    if (session_.addSetInd(s + 1)) session_.onSetsListChange();
}

// Swaps the set with its neighbour; in a superset the whole round moves, so the swap is made in
// each shown move. A move too short to hold both positions is left as it is, and false means no
// move was changed.
bool ExLogSetActions::moveSet(const TableRowData& row, bool up) {
    const int64_t s = row.setInd;
    const int64_t other = up ? s - 1 : s + 1;
    if (other < 0) return false;
    std::vector<std::shared_ptr<WMove>> moves =
        session_.isSupset() ? shownMoves() : std::vector<std::shared_ptr<WMove>>{row.move};
    bool moved = false;
    for (const auto& m : moves) {
        if (!m || !m->sets || static_cast<int64_t>(m->sets->size()) <= std::max(s, other)) continue;
        std::swap((*m->sets)[static_cast<size_t>(s)], (*m->sets)[static_cast<size_t>(other)]);
        moved = true;
    }
    if (!moved) return false;

    // A running timer keeps writing into its own set.
    CDay* day = session_.cday();
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    for (int slot : {0, 1}) {
        const auto& t = timers[static_cast<size_t>(slot)];
        // Variable 0 ties a timer to its log, 1 is the move index and 2 the set index. Timers of
        // another log, or with a move index outside the day, are left alone.
        if (!t || t->getVarAtInd(0) != session_.logHourKey() || !day || !day->moves) continue;
        const int32_t timerMove = t->getVarAtInd(1), timerSet = t->getVarAtInd(2);
        if (timerMove < 0 || timerMove >= static_cast<int32_t>(day->moves->size())) continue;
        const auto& timerMv = (*day->moves)[static_cast<size_t>(timerMove)];
        bool bound = false;
        for (const auto& m : moves) bound = bound || m == timerMv;
        if (!bound) continue;
        // Both directions are needed because the two sets trade places: moving set 2 up to 1 sends
        // a timer on 2 to 1, and a timer on 1 to 2.
        if (timerSet == s)
            ctx_.timers.setTimerVar(slot, 2, static_cast<int32_t>(other));
        else if (timerSet == other)
            ctx_.timers.setTimerVar(slot, 2, static_cast<int32_t>(s));
    }
    return true;
}

// Copies only the values the mask says the move logs, and returns a bit for each one that really
// changed: weight 1, reps 2, rest 4, distance 16, time 32, angle 1024. A differing weight and reps
// give 3; equal sets give 0.
int32_t ExLogSetActions::copyValues(WSet& dst, const WSet& src, int32_t mask, int64_t moveInd,
                                    int64_t setInd) const {
    int32_t fields = 0;
    if ((mask & (LogVal::Weight | LogVal::Body)) != 0 && dst.weight != src.weight) {
        dst.weight = src.weight;
        fields |= 1;
    }
    // Time is compared after truncation, so a source of 45.7 over a stored 45 counts as no change.
    if ((mask & LogVal::Time) != 0 && dst.tm != std::trunc(src.tm)) {
        dst.tm = std::trunc(src.tm);
        fields |= 32;
    }
    if ((mask & LogVal::Angle) != 0 && dst.angle != src.angle) {
        dst.angle = src.angle;
        fields |= 1024;
    }
    if ((mask & LogVal::Distance) != 0 && dst.dst != src.dst) {
        dst.dst = src.dst;
        fields |= 16;
    }
    if ((mask & LogVal::Reps) != 0 && dst.reps != src.reps) {
        dst.reps = src.reps;
        fields |= 2;
    }
    const auto& rest = ctx_.data.prefsRef().timerInfo[1];
    // While the rest timer is running for this very set, its rest value is not overwritten by the
    // copy.
    const bool restRuns = rest && rest->tmStart != 0 &&
                          rest->getVarAtInd(0) == session_.logHourKey() &&
                          rest->getVarAtInd(1) == moveInd && rest->getVarAtInd(2) == setInd;
    if ((mask & LogVal::Rest) != 0 && !restRuns && dst.rest != src.rest) {
        dst.rest = src.rest;
        fields |= 4;
    }
    return fields;
}

void ExLogSetActions::applyPcnt(const TableRowData& row, double pcntResult, int32_t roundInd,
                                const std::vector<double>& roundVals) {
    if (!row.move || !row.elset) return;
    session_.saveOrCancel();
    // For an exercise with the doubled-weight setting the set stores twice the result: 20 is
    // stored as 40.
    const bool x2 = row.move->ex && row.move->ex->getWgtx2();
    row.elset->weight = x2 ? pcntResult * 2 : pcntResult;
    session_.onSetsListChange();
    // Index 0 leaves the exercise's rounding step unchanged; only a later index within roundVals
    // is saved as the new step.
    if (roundInd >= 1 && roundInd < static_cast<int32_t>(roundVals.size()))
        saveExRoundTo(row.move->ex, roundVals[static_cast<size_t>(roundInd)]);
}

void ExLogSetActions::saveExRoundTo(const std::shared_ptr<KVEx>& ex, double step) {
    KVModel* kv = ctx_.data.kv();
    if (!ex || !kv) return;
    // The step can only be stored on a full Exercise. When the move carries just the base type,
    // the exercise is loaded by its idn and the step is set on that object; if none is found,
    // nothing is saved.
    std::shared_ptr<Exercise> full = std::dynamic_pointer_cast<Exercise>(ex);
    if (!full) full = kv->exercises().exByIdn(ex->getIdn(), true);
    if (!full) return;
    full->pcntRoundTo = step;
    kv->exercises().exSave(*full);
}
