#pragma once

#include <memory>
#include <vector>

class KVTimerInfo;
class WMove;

// What a circuit's run has timed, as the log takes it over: copies of the set-up's moves whose
// sets are marked (`tag` 1, and their move too) once a step of theirs ran, holding the time and
// the rest as they ran; a part that has not run stays below 0, so the log keeps its own value.
class TimerCircuitResults {
  public:
    using Moves = std::vector<std::shared_ptr<WMove>>;

    // A new run of `moves`: nothing timed yet.
    void reset(const Moves& moves);
    const Moves& moves() const { return moves_; }
    // The plan's step ran `seconds`; a count-down, or less than a second, marks nothing.
    // Answers whether a set took it.
    bool timed(const KVTimerInfo& step, double seconds);

  private:
    Moves moves_;
};
