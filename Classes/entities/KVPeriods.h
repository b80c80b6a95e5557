#pragma once

#include "Platform/foundation/Time.h"

// Local midnights that start the standard periods of the period pickers.
struct KVPeriods {
    fnd::AbsTime today = 0;
    fnd::AbsTime weekStart = 0;
    fnd::AbsTime back7Days = 0;  // six days before today
    fnd::AbsTime monthStart = 0;
    fnd::AbsTime back30Days = 0;  // 29 days before today

    friend bool operator==(const KVPeriods&, const KVPeriods&) = default;
};
