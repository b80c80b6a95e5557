/*
 * Hands the change to the routine store; without a routine it writes nothing and returns true.
 */
#include "Classes/exlog/WkEditWriter.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"

bool WkEditWriter::write(CDay&, const ExLogDayChange& change) {
    if (!wk_) return true;
    return kv_.routines().wkSaveDayChange(*wk_, isTmp_, dayInd_, change);
}
