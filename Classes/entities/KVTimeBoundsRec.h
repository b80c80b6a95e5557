#pragma once

#include "Platform/foundation/Time.h"

// A period from `start` up to, not including, `end` (the first instant of the next period).
struct KVTimeBoundsRec {
    fnd::AbsTime start = 0;
    fnd::AbsTime end = 0;

    friend bool operator==(const KVTimeBoundsRec&, const KVTimeBoundsRec&) = default;
};
