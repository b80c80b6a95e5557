#pragma once

#include "Platform/foundation/Time.h"

namespace loc {

// One fix of the location service. A negative vertical accuracy marks an altitude that is not
// valid; a negative speed one that is not known.
struct Location {
    fnd::AbsTime timestamp = 0;
    double latitude = 0;            // degrees
    double longitude = 0;           // degrees
    double altitude = 0;            // metres
    double horizontalAccuracy = 0;  // metres
    double verticalAccuracy = 0;    // metres
    double speed = -1;              // metres per second
};

}  // namespace loc
