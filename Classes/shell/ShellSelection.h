#pragma once

#include "Classes/context/ShellOpeners.h"
#include "Classes/context/ShellState.h"

// What the home screen is to tell, as the shell's own screens write it; other subsystems read it
// through `ShellOpeners::state()` and change it through its named calls. Not among the package's
// public headers, so that no other package can include it.
inline ShellState& shellSelection(ShellOpeners& openers) {
    return openers.writableState();
}
