#pragma once

#include "Platform/foundation/Clock.h"

namespace fnd {

// A clock that moves only when told to; for tests.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(AbsTime start = 0) : now_(start) {}

    AbsTime now() const override { return now_; }
    void set(AbsTime t) { now_ = t; }
    void advance(double seconds) { now_ += seconds; }

  private:
    AbsTime now_;
};

}  // namespace fnd
