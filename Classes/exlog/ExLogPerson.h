#pragma once

#include <cstdint>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/SessionReckoning.h"

// The person the log is kept for, as the log's stores find them: body data on a date, the units
// and repetition limit they chose, and their heart-rate limits (read once, when the log opens).
class ExLogPerson {
  public:
    explicit ExLogPerson(const KVScreenContext& context);

    // Body weight (kg) and height (cm) for a date: the latest measurement up to it; 0 when none.
    double bdyWgtForDate(double date) const;
    double heightForDate(double date) const;
    // The repetition limit of the estimates, the preferences'.
    std::int32_t ormMaxReps() const;
    // Weight, height, gender and age for the calorie formulas, as the log's store finds them.
    SessionReckoning::Person personOnDate(double date) const;
    // The person's default unit system, 1 metric, 0 imperial: the units of the measurements
    // profile.
    int32_t msrSysDef() const;
    int32_t hrRest() const { return hrRest_; }
    int32_t hrMax() const { return hrMax_; }

  private:
    KVScreenContext ctx_;
    int32_t hrRest_ = 72;
    int32_t hrMax_ = 185;
};
