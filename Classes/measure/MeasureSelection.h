#pragma once

#include "Classes/context/MeasureOpeners.h"
#include "Classes/context/MeasureState.h"

// The measurements' selections as its own screens write them; other subsystems only read them
// through `MeasureOpeners::state()`. Not among the package's public headers, so that no other
// package can include it.
inline MeasureState& measureSelection(MeasureOpeners& openers) {
    return openers.writableState();
}
