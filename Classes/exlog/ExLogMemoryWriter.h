#pragma once

#include <functional>
#include <utility>

#include "Classes/exlog/ExLogWriter.h"

// For a day edited in memory whose owner stores it whole later (the training day editor): the
// log screen's edits stay in the day and nothing is written; `written`, when given, is told of
// each change once the day holds it, and `recording` that a sensor began recording for it.
class ExLogMemoryWriter : public ExLogWriter {
  public:
    ExLogMemoryWriter() = default;
    ExLogMemoryWriter(std::function<void()> written, std::function<void()> recording)
        : written_(std::move(written)), recording_(std::move(recording)) {}

    bool write(CDay&, const ExLogDayChange&) override {
        if (written_) written_();
        return true;
    }
    void recordingStarted(CDay&) override {
        if (recording_) recording_();
    }

  private:
    std::function<void()> written_;
    std::function<void()> recording_;
};
