#pragma once

#include <cstdint>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"

// The logged-value mask of the values a move actually holds, shared by a move and its watch form:
// the exercise's mask (54 for a cardio move inside a superset) plus the bits of the values present
// in its sets, or in its totals when it has no set list.
class ActLogVals {
  public:
    template <class Move>
    static int32_t collect(const Move& m) {
        if (!m.ex) return 0;
        int32_t v = m.ex->getLogvals();
        if (m.ex->getExType() == 4 && m.supset != 0) v = LogVal::CardioInSuperset;
        if (m.sets) {
            const bool bodyWeightMask = (v & LogVal::Body) != 0;
            for (const auto& s : *m.sets) {
                if (s->weight != 0 && !bodyWeightMask) v |= LogVal::Weight;
                if (s->reps != 0) v |= LogVal::Reps;
                if (s->rest != 0) v |= LogVal::Rest;
                if (s->dst != 0) v |= LogVal::Distance;
                if (s->tm != 0) v |= LogVal::Time;
                if (s->cal != 0) v |= LogVal::Calories;
                if (s->hrAvg != 0) v |= LogVal::HrAvg;
                if (s->hrMax != 0) v |= LogVal::HrMax;
                if (s->angle != 0) v |= LogVal::Angle;
            }
        } else {
            if (m.ttlwgt != 0) v |= LogVal::Weight;
            if (m.ttlrep != 0) v |= LogVal::Reps;
            if (m.ttldst != 0) v |= LogVal::Distance;
            if (m.ttltm != 0) v |= LogVal::Time;
            if (m.ttlcal != 0) v |= LogVal::Calories;
            if (m.hrAvg != 0) v |= LogVal::HrAvg;
            if (m.hrMax != 0) v |= LogVal::HrMax;
            if (m.angle != 0) v |= LogVal::Angle;
        }
        return v;
    }
};
