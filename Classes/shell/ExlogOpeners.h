#pragma once

#include <cstdint>
#include <memory>

#include "Platform/foundation/Time.h"

class SchDay;

// The screens of the exercise log that other screens open.
class ExlogOpeners {
  public:
    virtual ~ExlogOpeners() = default;
    // The start-of-log options; the schedule day may be null.
    virtual void showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay,
                                           fnd::AbsTime schDate, std::int32_t sessionNum) = 0;
    virtual void addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) = 0;
};
