#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/SupsetMoveStats.h"

// Superset navigation shared by a routine day and its watch form: both keep moves with `supset`,
// `supsetOpt`, `ex` and an optional set list, and walk them by the same rules.
class SupsetNav {
  public:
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
        for (int32_t k = 0; k < st.movesCount - 1; ++k) {
            const size_t i = static_cast<size_t>(st.firstMoveInd + k);
            if (i >= moves.size() || !moves[i]->sets) continue;
            for (const auto& s : *moves[i]->sets) {
                if (s->rest >= 1) st.anyRestBetweenExs = true;
            }
        }
        return st;
    }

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
            if (st.moveNum < st.movesCount) {
                cand = {m + 1, s};
            } else {
                cand = count > s + 1 ? MoveSetPos{st.firstMoveInd, s + 1} : nextMove();
            }
        }
        if (cand.moveInd >= 0 && cand.moveInd < n) {
            for (int32_t i = cand.moveInd; i < n; ++i) {
                if (moves[i]->ex) return {i, cand.setInd};
            }
        }
        return cand;
    }
};
