#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class ExLogPosition;
class ExLogSaver;
class ExLogWorkoutHeader;
class WMove;

// The timers the log ties to its day by their variable 0 (the log's hour key): the exercise and
// rest timers bound to its moves and sets, the workout clock and the heart-rate clock. They
// follow the day's moves and sets as these are removed, and stop with the workout.
class ExLogDayTimers {
  public:
    ExLogDayTimers(const KVScreenContext& context, const ExLogPosition& pos,
                   ExLogWorkoutHeader& wkHeader, ExLogSaver& saver)
        : ctx_(context), pos_(pos), wkHeader_(wkHeader), saver_(saver) {}

    // What ties a timer slot to this log (its variable 0): the hours since 2000 of the log date.
    int32_t logHourKey() const;
    // The exercise and rest timers of this log halt now and are bound to no log afterwards.
    void haltAndUnbind();
    // The exercise timer of this log running for another move than the shown one halts at `now`
    // and is bound to no log; that move, else null.
    std::shared_ptr<WMove> haltExTimerOfOtherMove(double now);
    // Set i of the shown moves was removed: a timer of this log bound to it halts, one bound to
    // a later set moves down with it.
    void followRemovedSet(int64_t i);
    // The moves at these indexes left the log: this log's running exercise and rest timers
    // bound to them halt.
    void haltOnMoves(const std::vector<int64_t>& gone);
    // Stops the workout clock, rest and exercise timers tied to this day.
    void stopTimersOfThisDay();
    // The workout ends at `t` (the watch's time): the workout clock, and the exercise and rest
    // timers running for this log, stop then; those timers are bound to no log afterwards.
    void finishAt(double t);
    // The workout is over, and so is its heart rate: a connected strap disconnects as by the
    // person, and the heart-rate clock stops, which ends its zone beeps.
    void endHeartRate();

  private:
    KVScreenContext ctx_;
    const ExLogPosition& pos_;
    ExLogWorkoutHeader& wkHeader_;
    ExLogSaver& saver_;
};
