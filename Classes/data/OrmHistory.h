#pragma once

#include <map>
#include <optional>
#include <vector>

#include "Classes/entities/DatedVals.h"
#include "Platform/foundation/Time.h"

// The non-zero estimated maximums stored in one span of days, by exercise and in stored-time
// order. A page of many sessions reads them once and takes each session's best from here: the
// same answer as asking the file for every session, without a query per session.
class OrmHistory {
  public:
    OrmHistory(fnd::AbsTime from, fnd::AbsTime to) : from_(from), to_(to) {}

    // The first instant whose estimates count for a session on the day starting at `dayStart`:
    // the start of the day `lastDays` days before.
    static fnd::AbsTime windowStart(fnd::AbsTime dayStart, int lastDays);

    fnd::AbsTime from() const { return from_; }
    fnd::AbsTime to() const { return to_; }
    // Rows come in stored-time order for each exercise.
    void add(int exId, double storedTime, double orm);

    // The highest estimate of each exercise in the window of a session on `toDate`, the
    // earliest of equal ones; none when that window reaches beyond the span read.
    std::optional<std::map<int, DatedVals>> best(const std::vector<int>& exIds,
                                                 fnd::AbsTime toDate, int lastDays) const;

  private:
    struct Row {
        double stored = 0;
        double orm = 0;
    };
    fnd::AbsTime from_, to_;
    std::map<int, std::vector<Row>> rows_;
};
