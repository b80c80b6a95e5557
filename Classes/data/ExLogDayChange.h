#pragma once

#include <memory>
#include <utility>
#include <vector>

class WMove;

// What one action of the exercise log changes in a day, written as one operation of its store.
// The parts are written in the order they are listed here, so that a move's stored number is
// taken out before the moves are renumbered, and the new numbers are in place before the moves
// that take them are inserted.
struct ExLogDayChange {
    // Some moves of the day, or all of them.
    struct Moves {
        bool wholeDay = false;
        std::vector<std::shared_ptr<WMove>> some;

        static Moves all() { return {true, {}}; }
        static Moves of(std::vector<std::shared_ptr<WMove>> moves) {
            return {false, std::move(moves)};
        }
        bool empty() const { return !wholeDay && some.empty(); }
    };

    // The stored numbers of the moves taken out of the log; the session goes with its last move.
    std::vector<int> removedNums;
    // The session's header (title, times, calories, heart rate, track).
    bool dayHdr = false;
    // Every performed move numbered 1, 2, 3 ... in day order, in memory too; a move numbered 0
    // is planned and passed over.
    bool renumber = false;
    // The values and totals of moves.
    Moves moveHdrs;
    // Values typed into the sets, with the totals they make.
    Moves typedSets;
    // Sets added, removed or reordered, with the totals they make.
    Moves replacedSets;
    // Moves newly logged, and logged moves written whole.
    std::vector<std::shared_ptr<WMove>> inserted, updated;

    bool empty() const {
        return removedNums.empty() && !dayHdr && !renumber && moveHdrs.empty() &&
               typedSets.empty() && replacedSets.empty() && inserted.empty() && updated.empty();
    }
    // Whether a header of the session or of one of its moves is written.
    bool writesHeaders() const {
        return dayHdr || !moveHdrs.empty() || !typedSets.empty() || !replacedSets.empty();
    }
};
