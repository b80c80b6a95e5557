#pragma once

#include "Platform/foundation/Time.h"

// Stored times are local wall-clock readings counted as if the local clock were GMT, so a session
// logged at 18:00 still reads 18:00 after the device moved to another zone. 0 means "no time" in
// both forms and is never converted. Both use the zone current at the call.
fnd::AbsTime toDbTime(fnd::AbsTime t);
fnd::AbsTime fromDbTime(fnd::AbsTime stored);

// Whether `t` is the instant its stored form reads back as. Where the clocks go back, two instants
// an hour apart share one stored time, and only the one that fromDbTime gives owns it.
bool ownsStoredTime(fnd::AbsTime t);
