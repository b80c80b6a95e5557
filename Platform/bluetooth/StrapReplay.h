#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "Platform/bluetooth/RecordedStrap.h"
#include "Platform/bluetooth/SimulatedDevice.h"
#include "Platform/foundation/Lifetime.h"

namespace fnd {
class RunLoop;
}

namespace bt {

class SimulatedRadio;

// A recorded strap in range of the radio: it advertises the heart-rate service, can be
// connected, and once a central turns its measurement's notification on it sends the recorded
// values at their offsets, timed by the run loop's clock (the main loop: real time in the
// program, the test's clock in tests). Turning notification off stops it; the next central to
// turn it on hears the recording from its start. After its last value the strap leaves range.
// Made, used and destroyed on the loop's thread.
class StrapReplay final : private DeviceListener {
  public:
    static constexpr const char* kHeartRateService = "180D";
    static constexpr const char* kMeasurement = "2A37";
    static constexpr const char* kBodySensorLocation = "2A38";

    // `finished` (may be empty) runs on the loop after the strap left range at its end.
    StrapReplay(SimulatedRadio& radio, RecordedStrap strap, fnd::RunLoop& loop,
                std::function<void()> finished = {});
    ~StrapReplay() override;
    StrapReplay(const StrapReplay&) = delete;
    StrapReplay& operator=(const StrapReplay&) = delete;

    const RecordedStrap& strap() const { return strap_; }
    bool isPlaying() const { return playing_ != nullptr; }
    // How many values it sent since notification was last turned on.
    std::size_t sent() const { return next_; }

  private:
    void subscriptionChanged(bool subscribed) override;
    void start();
    void stop();
    void scheduleNext();

    SimulatedRadio& radio_;
    RecordedStrap strap_;
    fnd::RunLoop& loop_;
    std::function<void()> finished_;
    // Owner of the pending value; gone when the replay stops.
    std::shared_ptr<int> playing_;
    double startedAt_ = 0;
    std::size_t next_ = 0;
    fnd::Lifetime lifetime_;
};

}  // namespace bt
