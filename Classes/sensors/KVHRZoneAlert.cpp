/*
 * Decides whether the newest heart rate calls for a beep, keeping only the times of the last beep
 * and the last text between calls.
 */
#include "Classes/sensors/KVHRZoneAlert.h"

#include <algorithm>

std::optional<KVHRZoneAlert::Notification> KVHRZoneAlert::check(const Zone& zone,
                                                                std::optional<int32_t> newestRate,
                                                                double now) {
    if (now - lastBeep_ <= 2) return std::nullopt;
    if (zone.hrFrom == zone.hrTo || zone.hrFrom < 1 || zone.hrTo < 1 || zone.hrZone < 0)
        return std::nullopt;
    if (!newestRate) return std::nullopt;
    const int32_t lo = std::min(zone.hrFrom, zone.hrTo), hi = std::max(zone.hrFrom, zone.hrTo);
    const int32_t v = *newestRate;
    // One beat either side is still in the zone.
    if (v < hi + 2 && v > lo - 2) return std::nullopt;
    Notification n;
    // For a zone of 120 to 140, a rate of 142 gives 5 and 118 gives 4; 141 and 119 have already
    // returned above.
    n.beep = v >= hi + 2 ? 5 : 4;
    // A volume of 1.0 gives level 3, 0.5 gives 1, and 0.25 gives 0, the silent level.
    const int level = static_cast<int>(zone.volume * 3.99);
    if (now - lastMsg_ >= (level == 0 ? 30 : 60)) {
        n.withText = true;
        lastMsg_ = now;
    }
    if (level >= 1)
        n.soundFile = "tm0_" + std::to_string(n.beep) + "_" + std::to_string(level) + ".caf";
    lastBeep_ = now;
    return n;
}
