/*
 * Prepares a superset and its neighbouring single moves for timing, then merges the timed values
 * back into the day. The outgoing moves come from a copy of the day, so filling in defaults there
 * leaves the session's own day alone. Each copy carries its day index in `color` and its
 * eligibility in `tag`, and the way back depends on both. Results are merged into the day first
 * and written through the session afterwards, which is then pointed back to the move it showed.
 */
#include "Classes/exlog/ExLogCircuit.h"

#include <cmath>

#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlog/ExLogSession.h"

namespace {

constexpr int32_t kCircuitTypeWeights = 2;
// A set without a rest rests this long in the circuit (unless the superset rests only
// between rounds).
constexpr int32_t kCircuitDefRest = 10;
constexpr double kCircuitDefTime = 30;

WMove* circuitMoveAt(const CDay& day, int64_t i) {
    // The index is signed and checked here, so callers can ask for the neighbour before the first
    // move or after the last and get null.
    if (!day.moves || i < 0 || i >= static_cast<int64_t>(day.moves->size())) return nullptr;
    return (*day.moves)[static_cast<size_t>(i)].get();
}

// The day's move of a copy: the move at the copy's `color` when it has the copy's exercise.
WMove* circuitDayMove(const CDay& day, const WMove& copy) {
    WMove* m = circuitMoveAt(day, copy.color);
    // The day may have changed while the copies were out. Comparing exercises keeps results from
    // landing on another move that now sits at this index.
    if (m == nullptr || !m->ex || !copy.ex || m->ex->getIdn() != copy.ex->getIdn()) return nullptr;
    return m;
}

bool circuitAnySetTagged(const WMove& m) {
    if (!m.sets) return false;
    for (const auto& s : *m.sets)
        if (s->tag == 1) return true;
    return false;
}

}  // namespace

std::vector<std::shared_ptr<WMove>> ExLogCircuit::makeCircuitMovesFromInd(int64_t i) const {
    std::vector<std::shared_ptr<WMove>> out;
    const CDay* day = session_.cday();
    if (day == nullptr || !day->moves) return out;
    const auto d = day->copy();
    const double date = session_.wmove() ? session_.wmove()->date : 0;
    const double bdyWgt = session_.person().bdyWgtForDate(date);
    const double height = session_.person().heightForDate(date);
    std::vector<int32_t> supsets;
    for (int64_t k = 0; k < static_cast<int64_t>(d->moves->size()); ++k) {
        const WMove& m = *(*d->moves)[static_cast<size_t>(k)];
        // Collects each superset number once, so that every superset is aligned a single time
        // below.
        if (m.supset > 0 && std::find(supsets.begin(), supsets.end(), m.supset) == supsets.end())
            supsets.push_back(m.supset);
        if (m.num <= 0) session_.loadDefValsToMoveOf(*d, k, bdyWgt, height);
    }
    // Alignment waits until the loop has given default values to all moves that needed them,
    // because it works across the moves of a superset.
    for (int32_t s : supsets) d->alignSupsetSet(s, true, true, true);

    int64_t s = -1, c = 0, t = i;
    int32_t r = 0;
    // Inside a superset the circuit starts at its first move whatever `i` is. So `t` equals `s`,
    // the superset's moves all get tag 1, and a single move before it gets 0. `r` stays 0, which
    // leaves sets without a rest as they are.
    if (session_.isSupset()) {
        s = session_.supsetStats().firstMoveInd;
        const WMove* first = circuitMoveAt(*d, s);
        c = first != nullptr ? static_cast<int64_t>(first->setCount()) : 0;
        t = s;
    } else {
        // Outside a superset the circuit has to begin right after the shown move. A single move
        // there means there is no circuit; a negative `supset` is stepped over once to look for
        // the superset behind it.
        const int64_t after = session_.moveInd() + 1;
        const WMove* m = circuitMoveAt(*d, after);
        if (m == nullptr || m->supset == 0) return out;
        if (m->supset >= 1) {
            if (!m->sets) return out;
            s = after;
            c = static_cast<int64_t>(m->sets->size());
            r = m->supsetOpt == 1 ? 0 : kCircuitDefRest;
        } else {
            const WMove* m2 = circuitMoveAt(*d, after + 1);
            if (m2 == nullptr || m2->supset < 1 || !m2->sets) return out;
            s = after + 1;
            c = static_cast<int64_t>(m2->sets->size());
        }
    }
    if (c == 0 || s < 0) return out;
    const WMove* sm = circuitMoveAt(*d, s);
    if (sm == nullptr) return out;
    // A neighbour joins only when its `supset` is 0. For a superset at the very start, the index
    // -1 gives null and the range begins at `s`.
    const WMove* before = circuitMoveAt(*d, s - 1);
    const int64_t first = before != nullptr && before->supset == 0 ? s - 1 : s;
    // `e` is the index just past the superset. With `s` 3 and three moves `e` is 6; if moves 2 and
    // 6 are single, the range runs from 2 to 6 and holds five moves.
    const int64_t e = s + d->querySupsetMove(sm).movesCount;
    const WMove* after = circuitMoveAt(*d, e);
    const int64_t last = after != nullptr && after->supset == 0 ? e : e - 1;
    for (int64_t k = first; k <= last; ++k) {
        const auto& m = (*d->moves)[static_cast<size_t>(k)];
        if (m->supset < 0 || !m->ex) continue;
        m->mvPlan.reset();
        // The index in the day is stored because skipped moves make positions in the result differ
        // from positions in the day.
        m->color = static_cast<int32_t>(k);
        m->tag = t <= k ? 1 : 0;
        if (!m->sets) m->sets.emplace();
        // A move without sets gets one made from its total time, so the timer can treat it like
        // the others.
        if (m->sets->empty()) {
            auto set = std::make_shared<WSet>();
            set->tm = m->ttltm;
            set->rest = kCircuitDefRest;
            set->tag = m->tag;
            m->sets->push_back(set);
        } else {
            for (const auto& set : *m->sets) {
                // Only zeros are filled in; a time or rest that is already set is kept.
                if (set->tm == 0) set->tm = kCircuitDefTime;
                if (set->rest == 0) set->rest = r;
                set->tag = m->tag;
            }
        }
        out.push_back(m);
    }
    return out;
}

void ExLogCircuit::takeResults(const std::vector<std::shared_ptr<WMove>>& copies) {
    CDay* day = session_.cday();
    if (day == nullptr || !day->moves) return;
    const double bdyWgt =
        session_.person().bdyWgtForDate(session_.wmove() ? session_.wmove()->date : 0);
    int32_t alignSupset = 0;
    // First pass: day moves that have timed sets but still lack their own values are given
    // defaults, so that the second pass finds sets to write into.
    for (const auto& copy : copies) {
        WMove* m = circuitDayMove(*day, *copy);
        if (copy->tag != 1 || m == nullptr || !circuitAnySetTagged(*copy)) continue;
        if (m->supset > 0) alignSupset = m->supset;
        if (m->num <= 0) {
            session_.loadDefValsToMoveInd(copy->color);
            m->num = -1;
        }
    }
    if (alignSupset > 0) day->alignSupsetSet(alignSupset, true, true, true);

    const int64_t count = static_cast<int64_t>(copies.size());
    int64_t firstCopy = -1, supsetCopy = -1, lastCopy = -1;
    for (int64_t i = 0; i < count; ++i) {
        const WMove& copy = *copies[static_cast<size_t>(i)];
        WMove* m = circuitDayMove(*day, copy);
        if (copy.tag != 1 || m == nullptr || !copy.sets) continue;
        // Second pass: sets are matched by position, and a timed set beyond the day's own sets is
        // dropped.
        for (size_t j = 0; j < copy.sets->size(); ++j) {
            const WSet& c = *(*copy.sets)[j];
            if (c.tag != 1) continue;
            const bool bySets =
                (m->ex && m->ex->getExType() == kCircuitTypeWeights) || m->supset != 0;
            // A part of the set that did not run (below 0) leaves the day's value.
            if (bySets) {
                if (m->sets && j < m->sets->size()) {
                    if (c.rest >= 0) (*m->sets)[j]->rest = c.rest;
                    if (c.tm >= 0) (*m->sets)[j]->tm = c.tm;
                }
            } else if (c.tm >= 0) {
                // A single move of another type keeps one total instead of times by set. If
                // several of its sets carry tag 1, the last one with a time of 0 or more wins.
                m->ttltm = c.tm;
            }
            if (copy.supset >= 1) {
                // One copy stands for the whole superset in the writes below. A single move is
                // remembered only if it is the first or last copy.
                if (supsetCopy < 0) supsetCopy = i;
            } else {
                if (i == 0) firstCopy = i;
                if (i == count - 1) lastCopy = i;
            }
        }
        // The move's logged values and statistics derive from its sets, so they are worked out
        // again once the sets have taken their results.
        m->collectActLogVals();
        m->calcStatsForBdyWgt(bdyWgt, session_.person().ormMaxReps());
    }

    // The position is noted before the writes and restored after them, so the log still points at
    // the move it showed.
    const int64_t back = session_.moveInd();
    const auto write = [&](int64_t copyInd, bool supset) {
        if (copyInd < 0) return;
        const WMove& copy = *copies[static_cast<size_t>(copyInd)];
        WMove* m = circuitDayMove(*day, copy);
        if (m == nullptr || (supset && m->supset < 1)) return;
        // The callback gives every move of the superset the same `supsetOpt`, taken from the rests
        // as they stand after the merge.
        session_.saveMoveAt(copy.color, [&] {
            if (!supset) return;
            const int32_t opt = session_.supsetStats().anyRestBetweenExs ? 1 : 0;
            for (const auto& dm : *day->moves)
                if (dm->supset == m->supset) dm->supsetOpt = opt;
        });
    };
    write(firstCopy, false);
    write(supsetCopy, true);
    write(lastCopy, false);
    session_.pointAt(back);
}
