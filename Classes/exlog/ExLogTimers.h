#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"

class ExLogSession;
class KVTimerInfo;
struct KVTimerTask;
class WMove;
class WSet;
class WsTimerInfo;

// The log's exercise timer (slot 0) and rest timer (slot 1), without views: binding a slot to
// a set of the log (variables 0 to 2: the log's hour key, the move and the set, -1 for the move
// itself), starting it with the texts the timer screen and the notification show, and writing
// what it measured back into the set (its time or rest) or the cardio move (its total time),
// storing the timed move at its start, then saving at most every 30 s while a stopwatch runs and at
// once when the user changed or stopped it.
class ExLogTimers {
  public:
    static constexpr int kExSlot = 0;
    static constexpr int kRestSlot = 1;
    static constexpr int kClockSlot = 3;

    struct Pos {
        std::int64_t moveInd = -1;
        std::int64_t setInd = -1;
    };
    enum class Start {
        Started,
        Refused,     // nothing to time: the slot stays stopped
        OpenDialog,  // a stopwatch with tenths starts from the timer screen
    };
    // Where a change was written.
    enum class Target { None, Set, Header, Move };
    struct Change {
        Target target = Target::None;
        Pos pos;
        bool written = false;
        bool forceSave = false;
        // The running time and the time left (pauses left out).
        double v = 0, r = 0;
    };

    ExLogTimers(const KVScreenContext& context, ExLogSession& session)
        : ctx_(context), session_(session) {}

    // Starts slot 0 or 1 at `at` (0: now) for the set at `row`, or for the shown move without.
    // The exercise and rest timers of one log never run together.
    Start start(int slot, double at, bool stopwatch, std::optional<Pos> row);
    // The step, the next step and the notification of a timer for the set (m, s).
    void fillTexts(KVTimerTask& t, int slot, std::int64_t m, std::int64_t s) const;
    // The timer of this log, bound to a position.
    bool belongs(const WsTimerInfo& t) const;
    // The measured running time (v) and time left (r) of a snapshot: whole seconds unless the
    // exercise shows tenths.
    static void measured(const WsTimerInfo& t, int tmType, double& v, double& r);
    // What was done in set `setInd` of the move, or in the whole move for -1 (rests left out).
    static std::string perfInfo(WMove& move, std::int64_t setInd);
    // A snapshot is applied once a second for a count-down, at every one for a stopwatch.
    static bool snapApplies(const WsTimerInfo& t);
    // The move a log without a date (the session editor's) was timing by stopwatch when the
    // program ended, or -1.
    static std::int64_t undatedMoveLeftRunning(const KVAppData& data);
    // A workout's clock, exercise and rest timers (tied to a log by its hour key) that ran when
    // the program ended and that no screen took up as it came back run on from where they were,
    // as they would have without the end: a log opened again later finds them running.
    static void runOnLeftRunning(const KVAppData& data, KVTimerServices& timers);
    // The exercise and rest timers of a log without a date time a move of the session editor's
    // session only while that session is edited: when it is saved, or the editor begins a new
    // one, they stop and are tied to nothing, so that no later log without a date takes them
    // (and their start) for its own.
    static void releaseUndated(KVAppData& data, KVTimerServices& timers);

    // Writes what slot 0 or 1 measured into its set or move. `showsSets`: the screen shows set
    // rows (else the cardio header of the shown move).
    Change apply(const WsTimerInfo& t, int slot, bool showsSets);
    // The saves that follow a change: the day header when dirty, then what was written; none
    // while a save runs, and at most every 30 s unless the user's change or a stop forces it.
    void save(const Change& change, int slot, const WsTimerInfo& t);

  private:
    int tmTypeAt(std::int64_t m) const;
    // The move (or set) an exercise timer just started for, stored with its start at once: a
    // program killed before the first save of its time comes back to the move the running timer
    // names, not to a timer without a stored move.
    void storeStarted(const Pos& pos);

    KVScreenContext ctx_;
    ExLogSession& session_;
};
