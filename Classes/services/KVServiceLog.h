#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Platform/foundation/Time.h"

class KVModel;
class Schedule;

// What a fitness service's transfer reads of the application: the open user file's sessions,
// this device's heart rate, the schedule and the user's exercise map.
struct KVServiceLog {
    // Null while no user file is open.
    std::function<KVModel*()> kv;
    std::function<std::int32_t()> deviceUid;
    std::function<std::vector<HrValue>(fnd::AbsTime from, fnd::AbsTime to)> hrLoadFromTime;
    // The training schedule, loaded when needed; null when there is none.
    std::function<const Schedule*()> schedule;
    // The user's RunKeeper exercise map in its text form.
    std::function<std::string()> rkExMap;
};
