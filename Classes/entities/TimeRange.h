/*
 * Pairs two absolute times as a range, without checking that `from` precedes `to`.
 */
#pragma once

#include "Platform/foundation/Time.h"

struct TimeRange {
    fnd::AbsTime from = 0;
    fnd::AbsTime to = 0;

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

inline TimeRange timeRangeMake(fnd::AbsTime from, fnd::AbsTime to) {
    return {from, to};
}
