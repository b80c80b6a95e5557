#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"

namespace kvtest {

// One move of a circuit made in a test: its exercise's name, its superset (0 for none) and its
// sets, each of 8 x 40 kg lasting `tm` and resting `rest`.
struct CircuitTestMove {
    std::string name;
    int supset = 1;
    int sets = 2;
    double tm = 30;
    int rest = 15;
};

// Copies of a circuit as the log hands them to the circuit timer: weights exercises numbered
// from `firstIdn`, every move and set included.
inline std::vector<std::shared_ptr<WMove>> circuitTestMoves(
    const std::vector<CircuitTestMove>& moves, int firstIdn = 1) {
    std::vector<std::shared_ptr<WMove>> out;
    int idn = firstIdn;
    for (const auto& spec : moves) {
        auto ex = std::make_shared<Exercise>();
        ex->idn = idn++;
        ex->name = spec.name;
        ex->exType = Exercise::kTypeWeights;
        ex->logvals = 1 | 2 | 4 | 32;
        auto m = std::make_shared<WMove>(0, 1, ex);
        m->supset = spec.supset;
        m->tag = 1;
        WMove::SetList sets;
        for (int s = 0; s < spec.sets; ++s) {
            auto set = std::make_shared<WSet>();
            set->tm = spec.tm;
            set->rest = spec.rest;
            set->tag = 1;
            set->weight = 40;
            set->reps = 8;
            sets.push_back(set);
        }
        m->sets = std::move(sets);
        out.push_back(m);
    }
    return out;
}

}  // namespace kvtest
