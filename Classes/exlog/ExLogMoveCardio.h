#pragma once

#include <cstdint>

#include "Classes/context/KVScreenContext.h"

class ExLogCardioCopy;
class ExLogPerson;
class ExLogPosition;
class ExLogRecording;
class WMove;

// The shown move's header values (cardio and stretching moves) between the move and their
// working copy, and the automatic ones the copy takes: calories for the person, heart rate from
// the day's samples, distance from the day's track.
class ExLogMoveCardio {
  public:
    ExLogMoveCardio(const KVScreenContext& context, const ExLogPosition& pos,
                    ExLogCardioCopy& cardio, const ExLogPerson& person,
                    const ExLogRecording& recording)
        : ctx_(context), pos_(pos), cardio_(cardio), person_(person), recording_(recording) {}

    // Loads the shown move's header values into the working copy.
    void initTmpMoveData();
    // Stores the working copy into the shown move.
    void saveTmpMoveData();
    // The shown move is performed and its calories valued by MET for a person weighed on its
    // date: a store that reckons the session values them as it writes the move.
    bool valuedByMet() const;
    // The automatic calories and heart rate of the working copy.
    void calcCalories();
    void calcExHr();
    // The distance of an automatic cardio move: the day's track between its start and end.
    void calcDst();
    // What `seconds` of the move at that speed burn for the person on its date, as the log's
    // store reckons them: shown while the move is timed or typed, never stored from here.
    double moveCalories(WMove& move, int32_t seconds, double speedKmH) const;

  private:
    KVScreenContext ctx_;
    const ExLogPosition& pos_;
    ExLogCardioCopy& cardio_;
    const ExLogPerson& person_;
    const ExLogRecording& recording_;
};
