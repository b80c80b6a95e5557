#pragma once

#include <functional>
#include <utility>

#include "Classes/exlog/ExLogWriter.h"

class KVModel;

// Writes a logged session's edits to the exercise log. Only a logged day with a date is written.
class ExLogDbWriter : public ExLogWriter {
  public:
    // `headerWritten` runs after each write of a move's or the day's header.
    explicit ExLogDbWriter(KVModel& kv, std::function<void()> headerWritten = {})
        : kv_(kv), headerWritten_(std::move(headerWritten)) {}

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

    KVModel& kv_;
    std::function<void()> headerWritten_;
};
