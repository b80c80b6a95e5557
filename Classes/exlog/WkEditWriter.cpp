#include "Classes/exlog/WkEditWriter.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Workout.h"

void WkEditWriter::updateMoveHdr(CDay& /*day*/, int64_t moveInd, bool supset) {
    if (!wk_) return;
    if (supset)
        kv_.routines().wkUpdateMoveHdrForDayInd(*wk_, isTmp_, dayInd_);
    else
        kv_.routines().wkUpdateMoveHdrForDayInd(*wk_, isTmp_, dayInd_, static_cast<int>(moveInd));
}

void WkEditWriter::dayReplaceSets(CDay& /*day*/) {
    if (wk_) kv_.routines().wkReplaceSetsForDayInd(*wk_, isTmp_, dayInd_);
}

void WkEditWriter::moveReplaceSets(CDay& /*day*/, int64_t moveInd) {
    if (wk_)
        kv_.routines().wkReplaceSetsForDayInd(*wk_, isTmp_, dayInd_, static_cast<int>(moveInd));
}

void WkEditWriter::dayUpdateSets(CDay& /*day*/) {
    if (wk_) kv_.routines().wkUpdateSetsForDayInd(*wk_, isTmp_, dayInd_);
}

void WkEditWriter::moveUpdateSets(CDay& /*day*/, int64_t moveInd) {
    if (wk_) kv_.routines().wkUpdateSetsForDayInd(*wk_, isTmp_, dayInd_, static_cast<int>(moveInd));
}
