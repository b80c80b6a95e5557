#pragma once

#include <cstdint>
#include <functional>
#include <utility>

class KVAppData;
class KVModel;

// The heart-rate zone rule, once for every screen with a zone control: the maximum and resting
// rates of the user file, and the bounds of a zone setting. Zones 1 to 5 are the bands of 50-60
// to 90-100 % of the heart-rate reserve between the resting and the maximum rate.
class KVHRZones {
  public:
    KVHRZones() = delete;

    // "hrmax" when "hrmaxtype" is 0 (or absent) and it is set; else 205.8 - 0.685 x age cut
    // to whole beats, 185 when the age is 0. `age` (whole years now) is asked only when needed.
    static int32_t maxRate(KVModel& kv, const std::function<int32_t()>& age);
    // maxRate with the user's age at `now`.
    static int32_t userMaxRate(KVModel& kv, KVAppData& data, double now);
    // "hrrest" when "hrresttype" is 0 (or absent) and it is set; else 72.
    static int32_t restRate(KVModel& kv);
    // Beats per minute of a zone's lower and upper bound (whole beats, halves away from zero).
    static std::pair<int32_t, int32_t> bounds(int32_t zone, int32_t hrRest, int32_t hrMax);
    // The bounds of timer slot 4's setting: none (-1) 0 and 0, a custom range (0) as stored, a
    // zone (1 to 5) by the rule.
    static std::pair<int32_t, int32_t> settingBounds(int32_t hrZone, int32_t hrFrom, int32_t hrTo,
                                                     int32_t hrRest, int32_t hrMax);
};
