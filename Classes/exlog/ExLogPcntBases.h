#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DatedVals;
class WMove;

// The base values the percent calculator is opened with from a set's weight field: the weights
// of the set, its move and its exercise's history ("%"), or the move's one-repetition maximums
// ("Pcnt1RM"). Weights are in the move's unit, halved for an exercise that logs each side.
struct ExLogPcntBases {
    std::vector<double> vals;
    std::vector<std::string> names;
    // The calculator's starting result.
    double startVal = 0;

    // "%": the set's weight (no name), the move's other sets ("exInpSetN"), then the same set of
    // each history log of another date, named by its weekday and date. Only weights above 0;
    // nothing for an exercise that is not a weights exercise.
    static std::optional<ExLogPcntBases> forSetWeights(
        const WMove& move, int64_t setInd, const std::vector<std::shared_ptr<WMove>>& history,
        int64_t currentYear);

    // "Pcnt1RM": the actual maximum (kg, first value of `act`), the best estimate (kg) against
    // the move's own, and the estimate itself when it is below the move's own. `bdyShare` is the
    // body weight the exercise lifts, in the move's unit; `today` dates a move without date.
    static std::optional<ExLogPcntBases> forOrms(const WMove& move, double setWeight,
                                                 const DatedVals& act, const DatedVals& estim,
                                                 double bdyShare, double today,
                                                 int64_t currentYear);
};
