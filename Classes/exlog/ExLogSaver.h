#pragma once

#include <cstdint>
#include <memory>

#include "Classes/data/ExLogDayChange.h"
#include "Classes/exlog/ExLogWriter.h"

class ExLogPosition;
class ExLogWorkoutHeader;
class KVSensorServices;

// Writes the log session's changes: each action's change of the day where the log stands as one
// write, and what the log's timers write. It counts the writes in progress, so that nested writes
// and the retries of delayed steps see one write running until the outermost ends; after the
// outermost write of a workout the watch gets the new context.
class ExLogSaver {
  public:
    ExLogSaver(const ExLogPosition& pos, ExLogWorkoutHeader& wkHeader, KVSensorServices& sensors,
               std::unique_ptr<ExLogWriter> writer);
    ~ExLogSaver();
    ExLogSaver(const ExLogSaver&) = delete;
    ExLogSaver& operator=(const ExLogSaver&) = delete;

    // A write in progress for its scope. One that `tellsWatch` hands the watch the new context
    // once it ends.
    class Scope {
      public:
        explicit Scope(ExLogSaver& saver, bool tellsWatch = false);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        ExLogSaver& saver_;
        bool tellsWatch_;
    };

    // Hands the change of one action to the writer; NO when it was not written. The day's header
    // counts as written only when the change carrying it was.
    bool write(const ExLogDayChange& change);
    // The writer's store reckons the day's figures as it writes them.
    bool reckons() const;
    // A sensor connected from the log began recording for the day: the writer is told.
    void recordingStarted();
    // The headers a change of the shown move writes: every move's for a superset.
    ExLogDayChange::Moves shownHeaders() const;

    // Writes the day header when it changed and the shown moves: the ones just performed are
    // inserted, the logged ones written whole.
    void save();
    // Writes the header of the current move, or of every move of its superset.
    void dbUpdateMoveHdr();
    // What a timer or the watch changed in move m, written as one save with the day's header
    // (stored from its working copy first) when `dayHdr`: the move's sets, its header, the shown
    // moves' headers, or nothing of the moves.
    enum class MovePart { None, Sets, Header, ShownHeaders };
    void timerSave(int64_t m, MovePart part, bool dayHdr);

    int32_t fSaving() const { return fSaving_; }
    // When the last write began or ended; 0 asks the timers' next tick to write again.
    double tmLastSaved = 0;
    // Set while a timer's change is written: the watch then hears it was not its user's.
    bool savingOnTimer = false;
    // After the outermost write of a workout, the watch gets the new context 0.1 s later.
    void awSendContextIfNotSaving();

  private:
    const ExLogPosition& pos_;
    ExLogWorkoutHeader& wkHeader_;
    KVSensorServices& sensors_;
    std::unique_ptr<ExLogWriter> writer_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    int32_t fSaving_ = 0;
};
