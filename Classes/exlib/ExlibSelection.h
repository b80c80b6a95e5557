#pragma once

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"

// The library's selections as its own screens write them; other subsystems read them through
// `ExlibOpeners::state()` and change them through its named calls. Not among the package's public
// headers, so that no other package can include it.
inline ExlibState& exlibSelection(ExlibOpeners& openers) {
    return openers.writableState();
}
