/*
 * Collects what a circuit's run has really timed, on blanked copies of its moves. The copies must
 * be made by reset before timed can find a set by the indexes in a step's vars.
 */
#include "Classes/timers/TimerCircuitResults.h"

#include <cmath>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"

namespace {

// A step's kind in its var 0 (a count-down is kind 1 of no move).
constexpr int kResultsExercise = 1;
constexpr int kResultsRestExs = 2;
constexpr int kResultsRestCircs = 3;

}  // namespace

void TimerCircuitResults::reset(const Moves& moves) {
    moves_.clear();
    for (const auto& m : moves) {
        auto copy = m->copy();
        copy->tag = 0;
        if (copy->sets) {
            for (auto& s : *copy->sets) {
                s->tag = 0;
                s->tm = -1;
                s->rest = -1;
            }
        }
        moves_.push_back(std::move(copy));
    }
}

bool TimerCircuitResults::timed(const KVTimerInfo& step, double seconds) {
    const int kind = step.getVarAtInd(0);
    const int move = step.getVarAtInd(1);
    const int set = step.getVarAtInd(2);
    // A count-down carries move -1 and stops here, before anything is marked.
    if (seconds < 1 || move < 0 || static_cast<std::size_t>(move) >= moves_.size()) return false;
    WMove& m = *moves_[static_cast<std::size_t>(move)];
    if (!m.sets || set < 0 || static_cast<std::size_t>(set) >= m.sets->size()) return false;
    WSet& s = *(*m.sets)[static_cast<std::size_t>(set)];
    // 44.6 s is stored as 45. An exercise leaves the set's rest alone, and a rest leaves its time
    // alone.
    if (kind == kResultsExercise)
        s.tm = std::round(seconds);
    else if (kind == kResultsRestExs || kind == kResultsRestCircs)
        s.rest = static_cast<std::int32_t>(std::round(seconds));
    else
        return false;
    // Marked only after a value was written, so a refused step changes no tag.
    s.tag = 1;
    m.tag = 1;
    return true;
}
