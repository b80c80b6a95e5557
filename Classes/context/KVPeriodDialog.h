#pragma once

#include <cstdint>

#include "Platform/foundation/Time.h"

// What the owner of a date-range dialog reads once it closed with OK: the range as chosen, the
// longest range in days it allowed (below 1 none) and the owner's own code for the request.
class KVPeriodDialog {
  public:
    virtual ~KVPeriodDialog() = default;
    virtual fnd::AbsTime dtFrom() const = 0;
    virtual fnd::AbsTime dtTo() const = 0;
    virtual int maxdays() const = 0;
    virtual std::int64_t tag() const = 0;
    virtual void setTag(std::int64_t tag) = 0;
};
