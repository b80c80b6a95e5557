#pragma once

#include <cstdint>

#include "Classes/context/KVScreenContext.h"

class ExLogPage;
class ExLogSession;
class QZAlertManageDelegate;
namespace ui {
class ViewController;
}

// The log screen's side of picking an exercise in the library: opening the library to replace
// the shown move's exercise (in a superset, the member a sheet asks for) or to insert a new move,
// which move a picked exercise replaces or where it is inserted, and what the day, the screen's
// move states, this log's timers and the stored log become when it comes back.
class ExLogExPicking {
  public:
    enum class Action { None = -1, Replace = 0, Insert = 1 };
    // What picking asks of the log screen.
    struct Screen {
        // The log screen: the sheet shows over its view, the library hands it the picked
        // exercise.
        ui::ViewController* owner = nullptr;
        // Answers the sheet asking which member of a superset is replaced.
        QZAlertManageDelegate* answers = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    // The sheet asking which member of a superset is replaced.
    static constexpr std::int64_t kTagReplace = 8;

    ExLogExPicking(const KVScreenContext& context, ExLogSession& session, Screen screen);

    // The library opens to replace the shown move's exercise; a superset asks which first.
    void replaceShown();
    // The library opens to replace the exercise of the move at `moveInd`.
    void replaceInMove(int64_t moveInd);
    // The library opens to insert a new move at the shown move.
    void insert();
    // The exercise the library handed back is taken in, and its move shown.
    void take(int32_t exIdn);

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
    Screen screen_;
    Action action_ = Action::None;
    int64_t moveInd_ = 0;
};
