#pragma once

#include <cstdint>
#include <memory>

#include "Classes/entities/CDay.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Workout.h"

namespace gfx {
class Image;
}

// One row of the home screen's schedule list: one session of a schedule day, or the day itself
// when it has none.
struct SchRow {
    std::shared_ptr<SchDay> sd;
    // The day's index in the schedule.
    std::int64_t sdInd = 0;
    // The session 1 to 4; 0 for a day without sessions.
    int sesNum = 0;
    // The routine that owns the planned day; null when the day was not found.
    std::shared_ptr<Workout> wkHdr;
    // The planned routine day; null when its uid is not among the loaded routine days.
    std::shared_ptr<CDay> cd;
    // Round pictures of the day's exercises, or null.
    std::shared_ptr<gfx::Image> im;

    bool hasMoves() const { return cd && cd->moves && !cd->moves->empty(); }
};
