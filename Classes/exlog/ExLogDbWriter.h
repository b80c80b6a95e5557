#pragma once

#include <functional>
#include <utility>

#include "Classes/exlog/ExLogWriter.h"

class KVModel;

// Writes a logged session's changes to the exercise log, each as one edit of the log's store,
// which reckons the stored session in the same transaction, so that what a restart finds is
// whole and reckoned whatever the log was stopped at. Only a logged day with a date is written.
class ExLogDbWriter : public ExLogWriter {
  public:
    // `headerWritten` runs after each write of a move's or the day's header.
    explicit ExLogDbWriter(KVModel& kv, std::function<void()> headerWritten = {})
        : kv_(kv), headerWritten_(std::move(headerWritten)) {}

    bool write(CDay& day, const ExLogDayChange& change) override;
    bool reckons(const CDay& day) const override;

  private:
    KVModel& kv_;
    std::function<void()> headerWritten_;
};
