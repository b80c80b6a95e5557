#pragma once

#include "Platform/foundation/RunLoop.h"

namespace fnd {

class ManualClock;

// A run loop driven by a test: it never sleeps and moves its ManualClock itself.
class ManualRunLoop final : public RunLoop {
  public:
    explicit ManualRunLoop(ManualClock& clock);

    // Moves the clock forward by `seconds`, firing due work in time order: posted work first,
    // then timers and performs by due time (first scheduled first among equal times), with the
    // clock set to each one's due time while it runs.
    void advance(double seconds);
    // Runs posted work and work due now, without moving the clock; then, when work ran, the
    // idle observers.
    void runUntilIdle();

  private:
    ManualClock& manualClock_;
};

}  // namespace fnd
