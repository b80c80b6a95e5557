#pragma once

#include <functional>
#include <utility>

#include "Classes/data/LogStore.h"
#include "Classes/exlog/ExLogWriter.h"

class KVAppData;
class KVModel;

// Writes a logged session's changes to the exercise log, each as one edit of the log's store that
// also reckons the stored session's calories again (SessionReckoning), so that what a restart
// finds is whole and reckoned whatever the log was stopped at. Only a logged day with a date is
// written.
class ExLogDbWriter : public ExLogWriter {
  public:
    // `headerWritten` runs after each write of a move's or the day's header.
    ExLogDbWriter(KVModel& kv, KVAppData& data, std::function<void()> headerWritten = {})
        : kv_(kv), data_(data), headerWritten_(std::move(headerWritten)) {}

    bool write(CDay& day, const ExLogDayChange& change) override;

  private:
    LogStore::SessionReckoner reckoner() const;

    KVModel& kv_;
    KVAppData& data_;
    std::function<void()> headerWritten_;
};
