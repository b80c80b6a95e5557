#pragma once

#include <cstdint>

#include "Classes/entities/KVEx.h"

// The logged-value mask of the values a move actually holds, shared by a move and its watch form:
// the exercise's mask (54 for a cardio move inside a superset) plus the bits of the values present
// in its sets, or in its totals when it has no set list.
class ActLogVals {
  public:
    template <class Move>
    static int32_t collect(const Move& m) {
        if (!m.ex) return 0;
        int32_t v = m.ex->getLogvals();
        if (m.ex->getExType() == 4 && m.supset != 0) v = 54;
        if (m.sets) {
            const bool bodyWeightMask = (v & (2048 | 4096)) != 0;
            for (const auto& s : *m.sets) {
                if (s->weight != 0 && !bodyWeightMask) v |= 1;
                if (s->reps != 0) v |= 2;
                if (s->rest != 0) v |= 4;
                if (s->dst != 0) v |= 16;
                if (s->tm != 0) v |= 32;
                if (s->cal != 0) v |= 128;
                if (s->hrAvg != 0) v |= 256;
                if (s->hrMax != 0) v |= 512;
                if (s->angle != 0) v |= 1024;
            }
        } else {
            if (m.ttlwgt != 0) v |= 1;
            if (m.ttlrep != 0) v |= 2;
            if (m.ttldst != 0) v |= 16;
            if (m.ttltm != 0) v |= 32;
            if (m.ttlcal != 0) v |= 128;
            if (m.hrAvg != 0) v |= 256;
            if (m.hrMax != 0) v |= 512;
            if (m.angle != 0) v |= 1024;
        }
        return v;
    }
};
