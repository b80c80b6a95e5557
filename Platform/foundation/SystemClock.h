#pragma once

#include "Platform/foundation/Clock.h"

namespace fnd {

// Wall-clock time.
class SystemClock final : public Clock {
  public:
    AbsTime now() const override;
    // The one instance the process uses by default.
    static SystemClock& shared();
};

}  // namespace fnd
