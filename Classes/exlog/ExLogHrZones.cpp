#include "Classes/exlog/ExLogHrZones.h"

#include <cmath>
#include <cstdlib>

#include "Classes/entities/WsTimerInfo.h"

namespace {

constexpr int32_t kHrZonesLowestBpm = 50;

int32_t hrZonesPercentOf(int32_t reserve, int32_t percent) {
    return static_cast<int32_t>(std::lround(reserve * percent / 100.0));
}

}  // namespace

std::pair<int32_t, int32_t> ExLogHrZones::bounds(int32_t zone, int32_t hrRest, int32_t hrMax) {
    const int32_t lo = 40 + zone * 10, reserve = hrMax - hrRest;
    return {hrRest + hrZonesPercentOf(reserve, lo), hrRest + hrZonesPercentOf(reserve, lo + 10)};
}

int32_t ExLogHrZones::zoneNear(int32_t from, int32_t hrRest, int32_t hrMax) {
    for (int32_t z = 1; z <= 5; ++z) {
        const auto [lo, hi] = bounds(z, hrRest, hrMax);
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
    const auto [lo, hi] = bounds(slot4.hrZone, hrRest, hrMax);
    slot4.hrFrom = lo;
    slot4.hrTo = hi;
}
