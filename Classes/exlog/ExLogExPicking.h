#pragma once

#include <cstdint>

#include "Classes/context/KVScreenContext.h"

class ExLogSession;

// The log screen's side of picking an exercise in the library: which move a picked exercise
// replaces or where it is inserted, and what the day, the screen's move states, this log's
// timers and the stored log become when it comes back.
class ExLogExPicking {
  public:
    enum class Action { None = -1, Replace = 0, Insert = 1 };

    ExLogExPicking(const KVScreenContext& context, ExLogSession& session)
        : ctx_(context), session_(session) {}

    // The next picked exercise replaces the exercise of the move at `moveInd`.
    void startReplace(int64_t moveInd);
    // The next picked exercise becomes a new move at the shown move (a superset's first move).
    void startInsert();
    Action action() const { return action_; }
    int64_t moveInd() const { return moveInd_; }

    // Whether another move of the day than the one being replaced holds the exercise.
    bool isExIdnDuplicate(int32_t exIdn) const;
    // Takes the picked exercise in and makes its move current. `mayKeepValues`: the screen logs
    // values (a header bar, or the performed switch on), so that a move whose rows were edited
    // keeps them when the new exercise is of the same type. False when nothing changed.
    bool addExIdn(int32_t exIdn, bool mayKeepValues);

  private:
    bool replace(int32_t exIdn, bool mayKeepValues);
    bool insert(int32_t exIdn);
    // This log's exercise and rest timers bound to moves from `from` on follow them one down.
    void shiftTimersFrom(int64_t from);

    KVScreenContext ctx_;
    ExLogSession& session_;
    Action action_ = Action::None;
    int64_t moveInd_ = 0;
};
