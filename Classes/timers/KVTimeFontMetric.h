#pragma once

#include <cstdint>
#include <vector>

#include "Platform/graphics/Size.h"

// The font of the timer screen's large time for one time format: the largest system-font size
// at which the widest text of that format fits the label, and that text's width there. Measured
// once, so that the label's font changes only when the format does.
struct KVTimeFontMetric {
    std::int32_t timeLen = 0;
    std::int32_t fontSize = 0;
    std::int32_t maxWidth = 0;

    // The metric of the format of `t` (with tenths when `ms`), for a label of `box`.
    static KVTimeFontMetric forTime(double t, bool ms, gfx::Size box);
    // One per format, from the sample times 4.4, 4, 244.4, 244, 2644.4, 2644 and 86640 s.
    static std::vector<KVTimeFontMetric> measureAll(gfx::Size box);
};
