#pragma once

#include <memory>
#include <vector>

class WMove;

// The circuit timer's set-up as its opener reads it back: copies of the moves it was given that
// mark what the run has timed so far (a set's `tag` 1, its time and rest as they ran, below 0
// for a part that did not run), and a move to edit (none yet).
class KVCircuitScreen {
  public:
    virtual ~KVCircuitScreen() = default;

    virtual const std::vector<std::shared_ptr<WMove>>& circuitMoves() const = 0;
    virtual WMove* circuitEditedMove() const { return nullptr; }
};
