#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Platform/foundation/Time.h"
#include "Platform/health/Sample.h"
#include "Platform/health/SampleType.h"

namespace health {

// A question to the store: the samples of one type whose span meets [from, to], ascending by
// end date, the first `limit` of them (0: all).
struct SampleQuery {
    SampleType type = SampleType::BodyMass;
    fnd::AbsTime from = 0;
    fnd::AbsTime to = 0;
    bool ownSourceOnly = false;
    std::size_t limit = 0;
    // Runs once on the store's thread: the samples, or a non-empty error and no samples.
    std::function<void(std::vector<SamplePtr> samples, const std::string& error)> resultsHandler;
};

}  // namespace health
