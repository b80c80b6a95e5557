/*
 * Edits a heart-rate zone setting in place and turns it into picker rows and text. Fields holds
 * references, so switchTo, choose and refreshBounds write straight into the caller's variables.
 * switchTo ends by refreshing the bounds, whereas choose leaves that to the caller.
 */
#include "Classes/sensors/KVHRZonePicker.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/sensors/KVHRZones.h"
#include "Platform/foundation/Bundle.h"

KVHRZonePicker::Fields KVHRZonePicker::of(WsTimerInfo& slot) {
    return {slot.hrZone, slot.hrFrom, slot.hrTo};
}

// Zones are tried from the lowest, so a tie goes to the lower one. With rest 72 and maximum 185,
// zone 1 is 129 to 140 and zone 2 starts at 140: a start of 134 gives 1, 135 gives 2, and 180 lies
// too far above zone 5's start of 174 and gives 0.
int32_t KVHRZonePicker::zoneNear(int32_t from, int32_t hrRest, int32_t hrMax) {
    for (int32_t z = 1; z <= 5; ++z) {
        const auto [lo, hi] = KVHRZones::bounds(z, hrRest, hrMax);
        if (std::abs(from - lo) <= (hi - lo) / 2.0) return z;
    }
    return 0;
}

void KVHRZonePicker::switchTo(Fields f, int segment, int32_t hrRest, int32_t hrMax) {
    if (segment == 0) {
        if (const int32_t z = zoneNear(f.hrFrom, hrRest, hrMax); z != 0)
            f.hrZone = z;
        else if (f.hrZone == 0)
            f.hrZone = -1;
    } else if (segment == 1) {
        f.hrZone = 0;
    } else {
        f.hrZone = -1;
    }
    refreshBounds(f, hrRest, hrMax);
}

void KVHRZonePicker::choose(Fields f, int32_t row0, int32_t row2) {
    if (f.hrZone != 0) {
        // hrFrom and hrTo keep their previous values here until refreshBounds runs.
        f.hrZone = row0 == 0 ? -1 : row0;
        return;
    }
    f.hrFrom = row0 + kLowestBpm;
    f.hrTo = row2 + kLowestBpm;
}

void KVHRZonePicker::refreshBounds(Fields f, int32_t hrRest, int32_t hrMax) {
    if (f.hrZone < 1 || f.hrZone > 5) return;
    const auto [lo, hi] = KVHRZones::bounds(f.hrZone, hrRest, hrMax);
    f.hrFrom = lo;
    f.hrTo = hi;
}

KVHRZonePicker::Rows KVHRZonePicker::rows(int32_t hrZone, int32_t hrFrom, int32_t hrTo) {
    Rows out;
    if (hrZone != 0) {
        std::vector<std::string> zones = {"-"};
        for (int z = 1; z <= 5; ++z) zones.push_back(fnd::localized("hrZone" + std::to_string(z)));
        out.titles.push_back(std::move(zones));
        out.selected = {std::max(hrZone, 0)};
        return out;
    }
    std::vector<std::string> bpm;
    for (int i = 0; i < kRangeRows; ++i) bpm.push_back(std::to_string(i + kLowestBpm));
    out.titles = {bpm, {"-"}, bpm};
    // A stored bound under 50, such as an unset 0, selects the first row rather than a negative
    // one.
    out.selected = {std::max(hrFrom - kLowestBpm, 0), 0, std::max(hrTo - kLowestBpm, 0)};
    return out;
}

std::string KVHRZonePicker::fieldText(int32_t hrZone, int32_t hrFrom, int32_t hrTo) {
    if (hrZone < 0) return "-";
    if (hrZone == 0) return std::to_string(hrFrom) + " - " + std::to_string(hrTo);
    return fnd::localized("hrZone" + std::to_string(hrZone));
}
