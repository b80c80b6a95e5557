#pragma once

#include "Platform/foundation/Time.h"

namespace fnd {

// A source of the present time. Code asks fnd::clock() so that tests can replace real time
// with a ManualClock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual AbsTime now() const = 0;
};

// The process-wide clock: a SystemClock unless a test installed another one.
// Safe to read from any thread; install clocks before starting other threads.
Clock& clock();
// Installs `c` (not owned; it must outlive its use); nullptr restores the system clock.
void setClock(Clock* c);

}  // namespace fnd
