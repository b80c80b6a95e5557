/*
 * Moves a timer slot's heart-rate settings between zones, a custom range and none, and takes the
 * picker's rows into them. switchTo ends by refreshing the bounds from the zone; choose leaves
 * them alone in zone mode, so refreshBounds has to follow it before they match the new zone.
 */
#include "Classes/exlog/ExLogHrZones.h"

#include <cstdlib>

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/sensors/KVHRZones.h"

namespace {

constexpr int32_t kHrZonesLowestBpm = 50;

}  // namespace

int32_t ExLogHrZones::zoneNear(int32_t from, int32_t hrRest, int32_t hrMax) {
    for (int32_t z = 1; z <= 5; ++z) {
        const auto [lo, hi] = KVHRZones::bounds(z, hrRest, hrMax);
        // For a zone of 100 to 120 half a band is 10, so a start from 90 to 110 matches.
        if (std::abs(from - lo) <= (hi - lo) / 2.0) return z;
    }
    return 0;
}

void ExLogHrZones::switchTo(WsTimerInfo& slot4, int segment, int32_t hrRest, int32_t hrMax) {
    if (segment == 0) {
        if (const int32_t z = zoneNear(slot4.hrFrom, hrRest, hrMax); z != 0)
            slot4.hrZone = z;
        else if (slot4.hrZone == 0)
            slot4.hrZone = -1;
    } else if (segment == 1) {
        slot4.hrZone = 0;
    } else {
        slot4.hrZone = -1;
    }
    refreshBounds(slot4, hrRest, hrMax);
}

void ExLogHrZones::choose(WsTimerInfo& slot4, int32_t row0, int32_t row2) {
    if (slot4.hrZone != 0) {
        slot4.hrZone = row0 == 0 ? -1 : row0;
        return;
    }
    slot4.hrFrom = row0 + kHrZonesLowestBpm;
    slot4.hrTo = row2 + kHrZonesLowestBpm;
}

void ExLogHrZones::refreshBounds(WsTimerInfo& slot4, int32_t hrRest, int32_t hrMax) {
    if (slot4.hrZone < 1 || slot4.hrZone > 5) return;
    const auto [lo, hi] = KVHRZones::bounds(slot4.hrZone, hrRest, hrMax);
    slot4.hrFrom = lo;
    slot4.hrTo = hi;
}
