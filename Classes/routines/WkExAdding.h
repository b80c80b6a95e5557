#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class CDay;
class KVModel;
class WMove;
class Workout;
class WkDetailsLogic;

// The exercises a routine day takes from the picker (added at its end, or one move replaced)
// with their planned sets, and the planned-performance option's result: nothing, the header
// only, every weights move's default sets anew, or every move's planned values from history.
// While editing every change goes at once to the edit copy.
class WkExAdding {
  public:
    WkExAdding(const KVScreenContext& context, const WkDetailsLogic& logic)
        : ctx_(context), logic_(logic) {}

    // The body weight and height planned values are computed for.
    void setBody(double bodyWeightKg, double heightCm) {
        bodyWeightKg_ = bodyWeightKg;
        heightCm_ = heightCm;
    }
    double bodyWeightKg() const { return bodyWeightKg_; }
    // Set once the planned values were refreshed from history: later moves follow history too.
    bool loadSetsFromHistory() const { return loadSetsFromHistory_; }

    // ---- Picking for day `dayInd`; `moveInd` -1 adds, else replaces that move.
    bool isExIdnDuplicate(int dayInd, std::int32_t exIdn) const;
    // Adds every known exercise at the end of the day and writes the day once; answers how many.
    int addExIdns(int dayInd, const std::vector<std::int32_t>& exIdns);
    bool addExIdn(int dayInd, int moveInd, std::int32_t exIdn);

    // ---- The planned-performance option dialog's OK.
    enum class PerfStep { Nothing, HeaderOnly, ResetMoves, RefreshMoves };
    struct PerfChoice {
        int perfSchedType = 0;
        // 0 keep, 1 from history, 2 new default sets of the training type.
        int reset = 0;
        int wtTrainType = 0, wtSets = 0, wtRepsFrom = 0, wtRepsTo = 0;
    };
    // Takes the choice into the routine and says what follows (the header only is written here).
    PerfStep applyPerfChoice(const PerfChoice& choice);
    // The default sets of the training type for every weights move, then every move's planned
    // values; the routine written to the copy.
    bool resetMoves();
    // Every move's planned values from its exercise's latest logs; the routine written to the copy.
    bool refreshMoves();

  private:
    std::shared_ptr<CDay> day(int dayInd) const;
    void planNewMove(CDay& day, int moveInd);
    void loadDefVals(CDay& day, int moveInd);

    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
    double bodyWeightKg_ = 0, heightCm_ = 0;
    bool loadSetsFromHistory_ = false;
};
