#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Platform/foundation/Time.h"

// The heart rate a watch measured, as its message carries it: the start time and value, then
// optionally the encoded samples of the following seconds, separated by tabs.
class KVWatchHr {
  public:
    // The samples to record: none when the text has fewer than two fields, when the newest
    // sample is below 31 or not after `lastTime`, or when the start lies more than 60 s after
    // `now` (a clock ahead would make every later sample look old).
    static std::optional<std::vector<HrValue>> samples(std::string_view text, fnd::AbsTime now,
                                                       fnd::AbsTime lastTime);
};
