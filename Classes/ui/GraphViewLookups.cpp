/*
 * Finds a time by bisection and interpolates between the point found and the one before it: 25
 * among the times 10, 20 and 30 gives index 2 and the fractional index 1.5.
 */
#include "Classes/ui/GraphViewLookups.h"

std::int32_t GraphViewLookups::binarySearch(const GraphPoint* p, std::int32_t n, double t) {
    if (!p || n < 1) return -1;
    std::int32_t lo = 0, hi = n - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (p[mid].x == t) return mid;
        if (p[mid].x > t) {
            if (mid >= 1 && p[mid - 1].x < t) return mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    // A NaN time also ends here: no comparison with it holds, so lo climbs past hi.
    return -1;
}

double GraphViewLookups::interpolatedValFromData(const GraphPoint* p, std::int32_t n, double t) {
    const std::int32_t i = binarySearch(p, n, t);
    if (i < 0) return 0;
    if (p[i].x == t) return p[i].y;
    // i is at least 1 here, since binarySearch returns 0 only for an exact match, handled just
    // above.
    const GraphPoint& before = p[i - 1];
    const double span = p[i].x - before.x;
    if (span < 1) return before.y;
    return before.y + (t - before.x) / span * (p[i].y - before.y);
}

double GraphViewLookups::interpolatedIndFromData(const GraphPoint* p, std::int32_t n, double t) {
    const std::int32_t i = binarySearch(p, n, t);
    if (i < 0) return kNoIndex;
    if (p[i].x == t) return i;
    const GraphPoint& before = p[i - 1];
    const double span = p[i].x - before.x;
    if (span < 1) return i - 1;
    return (i - 1) + (t - before.x) / span;
}
