#include "Classes/data/DbTime.h"

#include "Platform/foundation/TimeZone.h"

fnd::AbsTime toDbTime(fnd::AbsTime t) {
    if (t == 0) return 0;
    return t + fnd::TimeZone::current().offsetAt(t);
}

fnd::AbsTime fromDbTime(fnd::AbsTime stored) {
    if (stored == 0) return 0;
    // The instant whose local reading is `stored`. The offset is taken at the first guess; when
    // that guess lies across a change of offset, the offset at the corrected instant decides.
    // A repeated wall time thus always gives the same one of its two instants, and a skipped one
    // lands an offset change away, the same way every time.
    fnd::TimeZone zone = fnd::TimeZone::current();
    int guess = zone.offsetAt(stored - zone.offsetAt(stored));
    fnd::AbsTime t = stored - guess;
    int actual = zone.offsetAt(t);
    return actual == guess ? t : stored - actual;
}
