#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ExLogSession;
class WMove;

// The log's circuit for the circuit timer: copies of the superset at or right after a move,
// with the single moves just before and after it, ready to time (every set with a time and a
// rest), and, when the timer hands them back, their times and rests taken over into the day.
// Each copy's `color` is the index of its move in the day; its `tag` (and its sets' tags) is 1
// for a move at or after the starting position. Main thread only.
class ExLogCircuit {
  public:
    explicit ExLogCircuit(ExLogSession& session) : session_(session) {}

    // Works on a copy of the day; empty when there is no circuit there.
    std::vector<std::shared_ptr<WMove>> makeCircuitMovesFromInd(std::int64_t i) const;
    // The copies with what was timed: every copy with `tag` 1 whose day move has the same
    // exercise takes the times and rests of its sets with `tag` 1 (a single cardio or
    // stretching move its time), and the touched moves are written. A time or rest below 0
    // did not run and leaves the day's value.
    void takeResults(const std::vector<std::shared_ptr<WMove>>& copies);

  private:
    ExLogSession& session_;
};
