#include "Classes/data/DbTime.h"

#include <cstdint>
#include <optional>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// Making a zone costs more than the conversion itself, and reports convert thousands of times;
// each thread keeps its copy of the current zone until the current zone changes.
const fnd::TimeZone& currentZone() {
    thread_local std::optional<fnd::TimeZone> zone;
    thread_local std::uint64_t revision = 0;
    std::uint64_t now = fnd::TimeZone::currentRevision();
    if (!zone || revision != now) {
        zone = fnd::TimeZone::current();
        revision = now;
    }
    return *zone;
}

}  // namespace

fnd::AbsTime toDbTime(fnd::AbsTime t) {
    if (t == 0) return 0;
    return t + currentZone().offsetAt(t);
}

fnd::AbsTime fromDbTime(fnd::AbsTime stored) {
    if (stored == 0) return 0;
    // The instant whose local reading is `stored`. The offset is taken at the first guess; when
    // that guess lies across a change of offset, the offset at the corrected instant decides.
    // A repeated wall time thus always gives the same one of its two instants, and a skipped one
    // lands an offset change away, the same way every time.
    const fnd::TimeZone& zone = currentZone();
    int guess = zone.offsetAt(stored - zone.offsetAt(stored));
    fnd::AbsTime t = stored - guess;
    int actual = zone.offsetAt(t);
    return actual == guess ? t : stored - actual;
}

bool ownsStoredTime(fnd::AbsTime t) {
    return fromDbTime(toDbTime(t)) == t;
}

fnd::AbsTime toDbTimeSince(fnd::AbsTime t, fnd::AbsTime start) {
    if (t == 0) return 0;
    return start == 0 ? toDbTime(t) : t + currentZone().offsetAt(start);
}

fnd::AbsTime fromDbTimeSince(fnd::AbsTime stored, fnd::AbsTime start) {
    if (stored == 0) return 0;
    return start == 0 ? fromDbTime(stored) : stored - currentZone().offsetAt(start);
}

fnd::AbsTime fromDbTimeOfStart(fnd::AbsTime stored) {
    const fnd::AbsTime t = fromDbTime(stored);
    if (t == 0 || t <= fnd::clock().now()) return t;
    // The offset before a change back lies at most the repeated hour (or two) before `t`.
    const fnd::TimeZone& zone = currentZone();
    const int before = zone.offsetAt(t - 2 * 3600);
    const fnd::AbsTime earlier = stored - before;
    return earlier < t && zone.offsetAt(earlier) == before ? earlier : t;
}

int dbTimeOffsetAt(fnd::AbsTime t) {
    return currentZone().offsetAt(t);
}
