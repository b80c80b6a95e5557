#pragma once

#include "Classes/entities/LogDayFlags.h"

// One day row of a log list: the logged session it stands for and its exercise-type flags.
class LogDay {
  public:
    double date = 0;

    const LogDayFlags& flags() const { return flags_; }
    void setFlags(const LogDayFlags& flags) { flags_ = flags; }

  private:
    LogDayFlags flags_;
};
