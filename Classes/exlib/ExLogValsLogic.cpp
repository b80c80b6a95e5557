/*
 * Decides which values an exercise type offers for logging and what turning one on or off does to
 * the others. The editor's rows come from offeredValues, and a switch change goes from stateOf
 * through switched to apply. switched works on a copy, so the exercise changes only when apply
 * writes the result.
 */
#include "Classes/exlib/ExLogValsLogic.h"

#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Platform/foundation/Bundle.h"

std::vector<std::int32_t> ExLogValsLogic::offeredValues(int exType) {
    switch (exType) {
        case 2:
            return {LogVal::Angle, LogVal::Weight,   LogVal::BodyLess, LogVal::BodyPlus,
                    LogVal::Time,  LogVal::Distance, LogVal::Reps,     LogVal::Rest};
        case 3:
            return {LogVal::Time, LogVal::Reps};
        case 5:
            return {LogVal::Time, LogVal::Reps, LogVal::Distance};
        case 4:
            return {LogVal::Time, LogVal::Distance, LogVal::Angle, LogVal::Weight,
                    LogVal::Reps, LogVal::Calories, LogVal::HrAvg, LogVal::HrMax};
        // An unknown type offers nothing, so rows is empty too.
        default:
            return {};
    }
}

std::vector<ExLogValsLogic::Row> ExLogValsLogic::rows(int exType) {
    std::vector<Row> out;
    for (std::int32_t bit : offeredValues(exType))
        out.push_back({bit, fnd::Bundle::main().localizedString("exVal" + std::to_string(bit)), 1});
    return out;
}

std::string ExLogValsLogic::reuseIdentifier(std::int32_t bit) {
    if (bit == LogVal::Weight) return "wgt";
    if (LogVal::isBodyWeight(bit)) return "awgt";
    if (bit == LogVal::Time) return "t";
    return "c";
}

ExLogValsLogic::State ExLogValsLogic::switched(State state, std::int32_t bit, bool on) {
    constexpr std::int32_t kBodyWeight = LogVal::BodyLess | LogVal::BodyPlus;
    // Read before the bits change, to tell a newly chosen body-weight value from a swap between
    // the two. With BodyLess at 70, turning BodyPlus on keeps 70; turning Weight on instead sets
    // the share to 0.
    const bool hadBodyWeight = (state.logvals & kBodyWeight) != 0;
    if (on) {
        state.logvals |= bit;
        // Clears the other two weight bits and keeps the one just set.
        if (LogVal::isWeight(bit))
            state.logvals &= ~((LogVal::Weight | LogVal::BodyLess | LogVal::BodyPlus) & ~bit);
    } else {
        state.logvals &= ~bit;
    }
    const bool hasBodyWeight = (state.logvals & kBodyWeight) != 0;
    if (!hasBodyWeight)
        state.bdyPcnt = 0;
    else if (!hadBodyWeight)
        state.bdyPcnt = 100;
    // Also covers Weight being cleared by a body-weight value coming on.
    if (!(state.logvals & LogVal::Weight)) state.wgtx2 = false;
    return state;
}

ExLogValsLogic::State ExLogValsLogic::stateOf(const Exercise& ex) {
    return {ex.logvals, ex.bdyPcnt, ex.wgtx2};
}

void ExLogValsLogic::apply(const State& state, Exercise& ex) {
    ex.logvals = state.logvals;
    ex.bdyPcnt = state.bdyPcnt;
    ex.wgtx2 = state.wgtx2;
}

// Values without an option button get an empty title.
std::string ExLogValsLogic::optionTitle(std::int32_t bit, const Exercise& ex) {
    if (bit == LogVal::Weight) return ex.wgtx2 ? "×2" : "...";
    if (LogVal::isBodyWeight(bit)) return std::to_string(ex.bdyPcnt) + "%";
    if (bit == LogVal::Time)
        return fnd::Bundle::main().localizedString(ex.tmType == 1 ? "exTmTypeMS1s"
                                                                  : "exTmTypeHMSs");
    return {};
}

// The parts join up only while the three weight rows follow each other in this order, as
// offeredValues lists them for type 2.
int ExLogValsLogic::stripPart(std::int32_t bit) {
    switch (bit) {
        case LogVal::Weight:
            return 0;
        case LogVal::BodyLess:
            return 1;
        case LogVal::BodyPlus:
            return 2;
        default:
            return -1;
    }
}
