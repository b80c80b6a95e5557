#pragma once

#include <memory>

#include "Classes/exlog/ExLogWriter.h"

class KVModel;
class Workout;

// Writes the edits of one move of a routine day to the routine (or its edit copy, `isTmp`);
// never to the exercise log.
class WkEditWriter final : public ExLogWriter {
  public:
    WkEditWriter(KVModel& kv, std::shared_ptr<Workout> workout, bool isTmp, int dayInd)
        : kv_(kv), wk_(std::move(workout)), isTmp_(isTmp), dayInd_(dayInd) {}

    void updateMoveHdr(CDay& day, int64_t moveInd, bool supset) override;
    void replaceDayHdr(CDay&) override {}
    void dayReplaceSets(CDay& day) override;
    void moveReplaceSets(CDay& day, int64_t moveInd) override;
    void dayReorderMoves(CDay&) override {}
    void dayUpdateSets(CDay& day) override;
    void moveUpdateSets(CDay& day, int64_t moveInd) override;
    void moveInsert(CDay&, int64_t) override {}
    void moveUpdate(CDay&, int64_t) override {}
    void moveDelete(CDay&, int64_t) override {}
    void movesInsert(CDay&, const std::vector<std::shared_ptr<WMove>>&) override {}
    void movesUpdate(CDay&, const std::vector<std::shared_ptr<WMove>>&) override {}

  private:
    KVModel& kv_;
    std::shared_ptr<Workout> wk_;
    bool isTmp_;
    int dayInd_;
};
