/*
 * Works out a move's place in its superset, its number in the day, and which set follows a given
 * one, all from the list of moves alone. Moves sharing a `supset` of 1 or more form a superset.
 * `query` and `comboNum` answer for a single move and `next` relies on `query`, while `places`
 * repeats the rules of the first two for the whole list, so a change to them has to be made in
 * both spots. The list may not contain null moves, but a move may lack its exercise or its sets.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/SupsetMoveStats.h"

// Superset navigation shared by a routine day and its watch form: both keep moves with `supset`,
// `supsetOpt`, `ex` and an optional set list, and walk them by the same rules.
class SupsetNav {
  public:
    // `m` has to be the very object in the list, as it is recognised by its address: with an equal
    // copy `moveNum` would stay 0. A null `m` or a `supset` below 1 gives the default record.
    template <class Move>
    static SupsetMoveStats query(const std::vector<std::shared_ptr<Move>>& moves, const Move* m) {
        SupsetMoveStats st;
        if (!m || m->supset < 1 || moves.empty()) return st;
        const int32_t exIdn = m->ex ? m->ex->getIdn() : 0;
        bool metM = false;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Move& mv = *moves[i];
            if (mv.supset != m->supset) continue;
            if (st.firstMoveInd < 0) st.firstMoveInd = static_cast<int32_t>(i);
            // Overwritten at each member, so the last member's option stands for the whole
            // superset.
            st.supsetOpt = mv.supsetOpt;
            st.movesCount++;
            if (&mv == m) {
                st.moveNum = st.movesCount;
                metM = true;
            } else if (!metM && mv.ex && mv.ex->getIdn() == exIdn) {
                st.doubleEx = true;
            }
        }
        if (st.movesCount < 2) return st;
        // Reads neighbouring positions from the first member on, which relies on the members
        // standing side by side. The last one is left out, since its rest comes after the round
        // and not between exercises.
        for (int32_t k = 0; k < st.movesCount - 1; ++k) {
            const size_t i = static_cast<size_t>(st.firstMoveInd + k);
            if (i >= moves.size() || !moves[i]->sets) continue;
            for (const auto& s : *moves[i]->sets) {
                if (s->rest >= 1) st.anyRestBetweenExs = true;
            }
        }
        return st;
    }

    // The group stands before the point and the position within the superset behind it: a single
    // move followed by a superset of two gives 1, 2.1 and 2.2. Moves without an exercise raise
    // neither count. A null `m` never ends the walk, so the result is the number of groups.
    template <class Move>
    static double comboNum(const std::vector<std::shared_ptr<Move>>& moves, const Move* m) {
        int32_t groups = 0, pos = 0, kept = 0;
        const int32_t mSupset = m ? m->supset : 0;
        for (const auto& mv : moves) {
            if (mv->ex) {
                if (mv->supset == 0 || mv->supset != kept) groups++;
                kept = mv->supset;
                if (kept != 0 && kept == mSupset) pos++;
            }
            if (mv.get() == m) break;
        }
        return groups + pos / 10.0;
    }

    // Every move's superset (`query`) and number (`comboNum`), by its index, in two walks over
    // the moves where asking each move alone walks them once a move: a page of thousands of
    // moves is written in time proportional to them.
    struct Place {
        SupsetMoveStats stats;
        double comboNum = 0;
    };
    template <class Move>
    static std::vector<Place> places(const std::vector<std::shared_ptr<Move>>& moves) {
        struct Group {
            int32_t first = -1, count = 0, opt = 0, met = 0;
            bool anyRest = false;
            std::unordered_set<int32_t> exIdns;  // of the members met so far
        };
        // The first walk completes `first`, `count` and `opt`, which even the first member's
        // answer needs. `met` and `exIdns` grow only in the last walk, so at each move they
        // describe the members before it.
        std::unordered_map<int32_t, Group> groups;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Move& mv = *moves[i];
            if (mv.supset < 1) continue;
            Group& g = groups[mv.supset];
            if (g.first < 0) g.first = static_cast<int32_t>(i);
            g.opt = mv.supsetOpt;
            g.count++;
        }
        // A rest in the sets of the moves from the first member on, but for the last.
        for (auto& [supset, g] : groups) {
            for (int32_t k = 0; k + 1 < g.count && !g.anyRest; ++k) {
                const size_t i = static_cast<size_t>(g.first + k);
                if (i >= moves.size() || !moves[i]->sets) continue;
                for (const auto& s : *moves[i]->sets) g.anyRest = g.anyRest || s->rest >= 1;
            }
        }
        std::vector<Place> out(moves.size());
        std::unordered_map<int32_t, int32_t> membersWithEx;
        int32_t combos = 0, kept = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Move& mv = *moves[i];
            Place& p = out[i];
            if (mv.ex) {
                if (mv.supset == 0 || mv.supset != kept) combos++;
                kept = mv.supset;
                if (kept != 0) membersWithEx[kept]++;
            }
            const auto withEx =
                mv.supset != 0 ? membersWithEx.find(mv.supset) : membersWithEx.end();
            p.comboNum = combos + (withEx == membersWithEx.end() ? 0 : withEx->second) / 10.0;
            if (mv.supset < 1) continue;
            Group& g = groups[mv.supset];
            const int32_t exIdn = mv.ex ? mv.ex->getIdn() : 0;
            p.stats.firstMoveInd = g.first;
            p.stats.supsetOpt = g.opt;
            p.stats.movesCount = g.count;
            p.stats.moveNum = ++g.met;
            // Looked up before this move's own exercise is added below; otherwise each move would
            // count as its own double.
            p.stats.doubleEx = g.exIdns.count(exIdn) != 0;
            p.stats.anyRestBetweenExs = g.count >= 2 && g.anyRest;
            if (mv.ex) g.exIdns.insert(exIdn);
        }
        return out;
    }

    // Gives the set to do after set `s` of move `m`, or (-1, -1) when `m` is not in the list or
    // nothing follows. A set index outside the move's sets, or a move without sets, leads on to
    // the next move.
    template <class Move>
    static MoveSetPos next(const std::vector<std::shared_ptr<Move>>& moves, int32_t m, int32_t s) {
        const int32_t n = static_cast<int32_t>(moves.size());
        if (m < 0 || n == 0 || m >= n) return {};
        const auto nextMove = [&]() -> MoveSetPos {
            return m + 1 < n ? MoveSetPos{m + 1, 0} : MoveSetPos{};
        };
        const Move& mv = *moves[m];
        const int32_t count = mv.sets ? static_cast<int32_t>(mv.sets->size()) : 0;
        MoveSetPos cand;
        if (s < 0 || !mv.sets || s >= count) {
            cand = nextMove();
        } else if (mv.supset < 1) {
            cand = count > s + 1 ? MoveSetPos{m, s + 1} : nextMove();
        } else {
            const SupsetMoveStats st = query(moves, &mv);
            // A superset is walked in rounds: two members of two sets each give (0,0), (1,0),
            // (0,1), (1,1) and then move 2. The set count of the last member decides whether
            // another round starts.
            if (st.moveNum < st.movesCount) {
                cand = {m + 1, s};
            } else {
                cand = count > s + 1 ? MoveSetPos{st.firstMoveInd, s + 1} : nextMove();
            }
        }
        if (cand.moveInd >= 0 && cand.moveInd < n) {
            // Passes over moves without an exercise but keeps the set index; if no exercise
            // follows, the candidate is returned as it is.
            for (int32_t i = cand.moveInd; i < n; ++i) {
                if (moves[i]->ex) return {i, cand.setInd};
            }
        }
        return cand;
    }
};
