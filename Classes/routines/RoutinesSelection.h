#pragma once

#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"

// The routines' selections as their own screens write them; other subsystems read them through
// `RoutinesOpeners::state()` and change them through its named calls. Not among the package's
// public headers, so that no other package can include it.
inline RoutinesState& routinesSelection(RoutinesOpeners& openers) {
    return openers.writableState();
}
