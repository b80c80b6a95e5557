#pragma once

#include "Classes/exlog/ExLogWriter.h"

// For a day edited in memory whose owner stores it whole later (the training day editor): the
// log screen's edits stay in the day and nothing is written.
class ExLogMemoryWriter : public ExLogWriter {
  public:
    void updateMoveHdr(CDay&, int64_t, bool) override {}
    void replaceDayHdr(CDay&) override {}
    void dayReplaceSets(CDay&) override {}
    void moveReplaceSets(CDay&, int64_t) override {}
    void dayReorderMoves(CDay&) override {}
    void dayUpdateSets(CDay&) override {}
    void moveUpdateSets(CDay&, int64_t) override {}
    void moveInsert(CDay&, int64_t) override {}
    void moveUpdate(CDay&, int64_t) override {}
    void moveDelete(CDay&, int64_t) override {}
    void movesInsert(CDay&, const std::vector<std::shared_ptr<WMove>>&) override {}
    void movesUpdate(CDay&, const std::vector<std::shared_ptr<WMove>>&) override {}
};
