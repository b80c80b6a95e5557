#pragma once

#include <memory>
#include <vector>

class WMove;

// The circuit timer's set-up as its opener reads it back: the copies of the moves it was given,
// with the times, rests and marks of what was timed, and a move to edit (none yet).
class KVCircuitScreen {
  public:
    virtual ~KVCircuitScreen() = default;

    virtual const std::vector<std::shared_ptr<WMove>>& circuitMoves() const = 0;
    virtual WMove* circuitEditedMove() const { return nullptr; }
};
