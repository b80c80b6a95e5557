#pragma once

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/HistoryState.h"

// The history's selections as its own screens write them; other subsystems only read them through
// `HistoryOpeners::state()`. Not among the package's public headers, so that no other package can
// include it.
inline HistoryState& historySelection(HistoryOpeners& openers) {
    return openers.writableState();
}
