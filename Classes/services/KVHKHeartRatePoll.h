#pragma once

#include <functional>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/HrValue.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"
#include "Platform/health/Sample.h"

class ELDay;
namespace health {
class HealthStore;
}

// While a session is logged with the companion watch in place of a Bluetooth monitor, takes
// the watch's heart-rate samples from the health store into the heart-rate buffers: each poll
// asks for what came after the newest sample taken (at most 12 h back). The first poll also
// starts the heart-rate session clock (timer slot 4). The store answers on its own thread; the
// answers are handed to the main loop, and dropped once this object is gone.
class KVHKHeartRatePoll {
  public:
    // The heart-rate buffers the samples join.
    struct HrBuffers {
        // The time of the newest sample taken so far, 0 when none, and its setter.
        std::function<fnd::AbsTime()> hrLastTime;
        std::function<void(fnd::AbsTime)> setHrLastTime;
        // Merges the samples in time order and moves the newest time on.
        std::function<void(std::vector<HrValue>)> hrAddValues;
    };

    // `loggedDayOnTop`: the logged day the exercise log on top shows, or null.
    KVHKHeartRatePoll(health::HealthStore* store, const KVScreenContext& context,
                      std::function<const ELDay*()> loggedDayOnTop, HrBuffers buffers);

    void hkGetHrIfNeeded();

  private:
    bool monitorConnected() const;
    void startSessionClockIfStopped();
    void takeSamples(const std::vector<health::SamplePtr>& samples);

    health::HealthStore* store_;
    KVScreenContext ctx_;
    std::function<const ELDay*()> loggedDayOnTop_;
    HrBuffers buffers_;
    fnd::Lifetime lifetime_;
};
