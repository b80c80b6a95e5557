#pragma once

#include <cstdint>

#include "Classes/exlog/ExLogMoveController.h"

// The log screen on one move of a day of the followed routine: its sets and header values are
// edited and written to the routine (or to the routine editor's edit copy, `isTmp`), never to
// the exercise log.
class WkMoveController : public ExLogMoveController {
  public:
    WkMoveController(const KVScreenContext& context, const ExLogFollowed& followed, int64_t dayInd,
                     int64_t moveInd, bool isTmp);

    int64_t dayInd() const { return dayInd_; }
    bool isTmp() const { return isTmp_; }

  private:
    int64_t dayInd_;
    bool isTmp_;
};
