#pragma once

#include <atomic>

#include "Platform/foundation/Clock.h"

namespace fnd {

// A clock that moves only when told to; for tests. Worker threads (a serial queue's) may read
// it while the test's thread moves it.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(AbsTime start = 0) : now_(start) {}

    AbsTime now() const override { return now_.load(std::memory_order_acquire); }
    void set(AbsTime t) { now_.store(t, std::memory_order_release); }
    void advance(double seconds) { set(now() + seconds); }

  private:
    std::atomic<AbsTime> now_;
};

}  // namespace fnd
