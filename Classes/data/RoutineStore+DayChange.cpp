#include <algorithm>

#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Workout.h"

bool RoutineStore::wkSaveDayChange(Workout& wk, bool tmp, int dayInd,
                                   const ExLogDayChange& change) {
    const CDay& day = *wk.days[static_cast<size_t>(dayInd)];
    SqlTransaction transaction(db_.get());
    // Each part writes the whole day, or move by move by their places in it.
    auto written = [&](const ExLogDayChange::Moves& moves, auto&& wholeDay, auto&& oneMove) {
        if (moves.wholeDay) return wholeDay();
        for (const auto& move : moves.some) {
            if (!day.moves) break;
            const auto at = std::find(day.moves->begin(), day.moves->end(), move);
            if (at != day.moves->end() && !oneMove(static_cast<int>(at - day.moves->begin())))
                return false;
        }
        return true;
    };
    return written(
               change.moveHdrs, [&] { return wkUpdateMoveHdrForDayInd(wk, tmp, dayInd); },
               [&](int i) { return wkUpdateMoveHdrForDayInd(wk, tmp, dayInd, i); }) &&
           written(
               change.typedSets, [&] { return wkUpdateSetsForDayInd(wk, tmp, dayInd); },
               [&](int i) { return wkUpdateSetsForDayInd(wk, tmp, dayInd, i); }) &&
           written(
               change.replacedSets, [&] { return wkReplaceSetsForDayInd(wk, tmp, dayInd); },
               [&](int i) { return wkReplaceSetsForDayInd(wk, tmp, dayInd, i); }) &&
           transaction.commit();
}
