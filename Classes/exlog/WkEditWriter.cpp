#include "Classes/exlog/WkEditWriter.h"

#include <algorithm>

#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Workout.h"

bool WkEditWriter::write(CDay& day, const ExLogDayChange& change) {
    if (!wk_) return true;
    RoutineStore& routines = kv_.routines();
    // Each part writes the whole day, or move by move by their places in it.
    auto written = [&](const ExLogDayChange::Moves& moves, auto&& wholeDay, auto&& oneMove) {
        if (moves.wholeDay) return wholeDay();
        bool ok = true;
        for (const auto& move : moves.some) {
            if (!day.moves) break;
            const auto at = std::find(day.moves->begin(), day.moves->end(), move);
            if (at != day.moves->end())
                ok = oneMove(static_cast<int>(at - day.moves->begin())) && ok;
        }
        return ok;
    };
    bool ok = written(
        change.moveHdrs, [&] { return routines.wkUpdateMoveHdrForDayInd(*wk_, isTmp_, dayInd_); },
        [&](int i) { return routines.wkUpdateMoveHdrForDayInd(*wk_, isTmp_, dayInd_, i); });
    ok =
        written(
            change.typedSets, [&] { return routines.wkUpdateSetsForDayInd(*wk_, isTmp_, dayInd_); },
            [&](int i) { return routines.wkUpdateSetsForDayInd(*wk_, isTmp_, dayInd_, i); }) &&
        ok;
    ok = written(
             change.replacedSets,
             [&] { return routines.wkReplaceSetsForDayInd(*wk_, isTmp_, dayInd_); },
             [&](int i) { return routines.wkReplaceSetsForDayInd(*wk_, isTmp_, dayInd_, i); }) &&
         ok;
    return ok;
}
