#pragma once

#include <functional>
#include <utility>

#include "Classes/exlog/ExLogWriter.h"

// For a day edited in memory whose owner stores it whole later (the training day editor): the
// log screen's edits stay in the day and nothing is written; `written`, when given, is told of
// each change once the day holds it.
class ExLogMemoryWriter : public ExLogWriter {
  public:
    ExLogMemoryWriter() = default;
    explicit ExLogMemoryWriter(std::function<void()> written) : written_(std::move(written)) {}

    bool write(CDay&, const ExLogDayChange&) override {
        if (written_) written_();
        return true;
    }

  private:
    std::function<void()> written_;
};
