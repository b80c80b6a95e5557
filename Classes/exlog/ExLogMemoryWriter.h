#pragma once

#include <functional>
#include <utility>

#include "Classes/exlog/ExLogWriter.h"

// For a day edited in memory whose owner stores it whole later (the training day editor): the
// log screen's edits stay in the day and nothing is written; `written`, when given, is told of
// each edit once the day holds it.
class ExLogMemoryWriter : public ExLogWriter {
  public:
    ExLogMemoryWriter() = default;
    explicit ExLogMemoryWriter(std::function<void()> written) : written_(std::move(written)) {}

    void updateMoveHdr(CDay&, int64_t, bool) override { told(); }
    void replaceDayHdr(CDay&) override { told(); }
    void dayReplaceSets(CDay&) override { told(); }
    void moveReplaceSets(CDay&, int64_t) override { told(); }
    void dayReorderMoves(CDay&) override { told(); }
    void dayUpdateSets(CDay&) override { told(); }
    void moveUpdateSets(CDay&, int64_t) override { told(); }
    void moveInsert(CDay&, int64_t) override { told(); }
    void moveUpdate(CDay&, int64_t) override { told(); }
    void moveDelete(CDay&, int64_t) override { told(); }
    void movesInsert(CDay&, const std::vector<std::shared_ptr<WMove>>&) override { told(); }
    void movesUpdate(CDay&, const std::vector<std::shared_ptr<WMove>>&) override { told(); }

  private:
    void told() const {
        if (written_) written_();
    }

    std::function<void()> written_;
};
