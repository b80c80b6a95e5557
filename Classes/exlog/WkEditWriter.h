#pragma once

#include <memory>

#include "Classes/exlog/ExLogWriter.h"

class KVModel;
class Workout;

// Writes the edits of one move of a routine day to the routine (or its edit copy, `isTmp`):
// the moves' headers and sets; never to the exercise log.
class WkEditWriter final : public ExLogWriter {
  public:
    WkEditWriter(KVModel& kv, std::shared_ptr<Workout> workout, bool isTmp, int dayInd)
        : kv_(kv), wk_(std::move(workout)), isTmp_(isTmp), dayInd_(dayInd) {}

    bool write(CDay& day, const ExLogDayChange& change) override;

  private:
    KVModel& kv_;
    std::shared_ptr<Workout> wk_;
    bool isTmp_;
    int dayInd_;
};
