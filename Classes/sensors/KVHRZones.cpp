/*
 * Works out the maximum and resting heart rates from stored user properties, with fallbacks, and
 * computes zone bounds from such rates. Reading and computing are kept apart: bounds and
 * settingBounds touch no stored data and depend on their arguments alone.
 */
#include "Classes/sensors/KVHRZones.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Platform/foundation/Calendar.h"

namespace {

// Absent text and text without a leading number both give 0, which the callers read as type 0 or
// as a rate that is not set.
int32_t hrZonesInt(const std::optional<std::string>& text) {
    return text ? static_cast<int32_t>(std::atoi(text->c_str())) : 0;
}

int32_t hrZonesPercentOf(int32_t reserve, int32_t percent) {
    return static_cast<int32_t>(std::lround(reserve * percent / 100.0));
}

}  // namespace

int32_t KVHRZones::maxRate(KVModel& kv, const std::function<int32_t()>& age) {
    int32_t max = 0;
    if (hrZonesInt(kv.dbPropRead("hrmaxtype")) == 0) max = hrZonesInt(kv.dbPropRead("hrmax"));
    if (max != 0) return max;
    // An empty age function counts as age 0 and so leads to 185; an age of 40 gives 178.4, cut to
    // 178.
    const int32_t years = age ? age() : 0;
    return years != 0 ? static_cast<int32_t>(205.8 - 0.685 * years) : 185;
}

int32_t KVHRZones::userMaxRate(KVModel& kv, KVAppData& data, double now) {
    return maxRate(kv, [&] { return ExLogDefaults::ageOnDate(kv, data, now); });
}

int32_t KVHRZones::restRate(KVModel& kv) {
    int32_t rest = 0;
    if (hrZonesInt(kv.dbPropRead("hrresttype")) == 0) rest = hrZonesInt(kv.dbPropRead("hrrest"));
    return rest != 0 ? rest : 72;
}

// The zone is not checked here; settingBounds does that for a stored setting. Rest 60 and maximum
// 180 leave a reserve of 120, so zone 3 runs from 60 + 84 to 60 + 96, that is 144 to 156.
std::pair<int32_t, int32_t> KVHRZones::bounds(int32_t zone, int32_t hrRest, int32_t hrMax) {
    const int32_t lo = 40 + zone * 10, reserve = hrMax - hrRest;
    return {hrRest + hrZonesPercentOf(reserve, lo), hrRest + hrZonesPercentOf(reserve, lo + 10)};
}

std::pair<int32_t, int32_t> KVHRZones::settingBounds(int32_t hrZone, int32_t hrFrom, int32_t hrTo,
                                                     int32_t hrRest, int32_t hrMax) {
    if (hrZone == 0) return {hrFrom, hrTo};
    if (hrZone < 1 || hrZone > 5) return {0, 0};
    return bounds(hrZone, hrRest, hrMax);
}
