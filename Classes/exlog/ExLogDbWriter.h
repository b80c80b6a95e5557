#pragma once

#include <functional>
#include <utility>

#include "Classes/data/LogStore.h"
#include "Classes/exlog/ExLogWriter.h"

class KVAppData;
class KVModel;

// Writes a logged session's edits to the exercise log, each as one edit of the log's store that
// also reckons the stored session's calories again (SessionReckoning), so that what a restart
// finds is whole and reckoned whatever the log was stopped at. Only a logged day with a date is
// written.
class ExLogDbWriter : public ExLogWriter {
  public:
    // `headerWritten` runs after each write of a move's or the day's header.
    ExLogDbWriter(KVModel& kv, KVAppData& data, std::function<void()> headerWritten = {})
        : kv_(kv), data_(data), headerWritten_(std::move(headerWritten)) {}

    void updateMoveHdr(CDay& day, int64_t moveInd, bool supset) override;
    void replaceDayHdr(CDay& day) override;
    void dayReplaceSets(CDay& day) override;
    void moveReplaceSets(CDay& day, int64_t moveInd) override;
    void dayReorderMoves(CDay& day) override;
    void dayUpdateSets(CDay& day) override;
    void moveUpdateSets(CDay& day, int64_t moveInd) override;
    void moveInsert(CDay& day, int64_t moveInd) override;
    void moveUpdate(CDay& day, int64_t moveInd) override;
    void moveDelete(CDay& day, int64_t moveInd) override;
    void movesInsert(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) override;
    void movesUpdate(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) override;

  private:
    void headerWritten() const {
        if (headerWritten_) headerWritten_();
    }
    LogStore::SessionReckoner reckoner() const;

    KVModel& kv_;
    KVAppData& data_;
    std::function<void()> headerWritten_;
};
