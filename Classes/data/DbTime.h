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

// A session's or a recording's later times are stored at the offset its start was stored at, and
// read back with that same offset: across a change of offset they still store after the start and
// exactly as long after it (where the clocks go back, a reading an hour later than the wall clock).
// `start` is the instant the start was stored from (when writing) or read back as (when reading);
// without a start (0) these are toDbTime and fromDbTime.
fnd::AbsTime toDbTimeSince(fnd::AbsTime t, fnd::AbsTime start);
fnd::AbsTime fromDbTimeSince(fnd::AbsTime stored, fnd::AbsTime start);

// A session's or a move's start as fromDbTime reads it, except while the clocks have gone back and
// the repeated hour is not over: a start is never in the future, so of the two instants of a
// repeated wall time the one that has not come yet is not the start, and the earlier one is. A
// run that goes on after a restart in that hour thus keeps its true start.
fnd::AbsTime fromDbTimeOfStart(fnd::AbsTime stored);

// The current zone's offset from GMT at `t`, in seconds: what toDbTime adds.
int dbTimeOffsetAt(fnd::AbsTime t);
