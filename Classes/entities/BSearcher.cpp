/*
 * Halves the range by moving one bound onto the probe, and ends once halving no longer moves it:
 * lower() over 0..10 goes 5, 2, 1, 0, -1.
 */
#include "Classes/entities/BSearcher.h"

BSearcher::BSearcher(std::int64_t low, std::int64_t high)
    : low(low), high(high), cur(low + (high - low) / 2) {}

std::int64_t BSearcher::lower() {
    if (high < low || cur == -1) return -1;
    high = cur;
    const std::int64_t next = low + (cur - low) / 2;
    cur = next == cur ? -1 : next;
    return cur;
}

std::int64_t BSearcher::higher() {
    if (high < low || cur == -1) return -1;
    low = cur;
    const std::int64_t next = cur + (high - cur) / 2;
    cur = next == cur ? -1 : next;
    return cur;
}
