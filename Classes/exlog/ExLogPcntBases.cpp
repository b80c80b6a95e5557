/*
 * Collects the weights that a percentage can be taken of, each with a display name.
 * `forSetWeights` gathers logged weights from the move and its history, and `forOrms` gathers
 * actual and estimated maximums converted to the move's unit. In both, a local `add` filters the
 * values and appends to `vals` and `names` together, so one index serves both lists. Both return
 * nothing instead of an empty list, and nothing for a move that is not a weights exercise.
 */
#include "Classes/exlog/ExLogPcntBases.h"

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogDates.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr double kPcntBasesKgPerLb = 0.45359237;

bool pcntBasesIsWeights(const WMove& move) {
    return move.ex && move.ex->getExType() == 2;
}

}  // namespace

std::optional<ExLogPcntBases> ExLogPcntBases::forSetWeights(
    const WMove& move, int64_t setInd, const std::vector<std::shared_ptr<WMove>>& history,
    int64_t currentYear) {
    if (!pcntBasesIsWeights(move) || !move.sets || setInd < 0 ||
        setInd >= static_cast<int64_t>(move.sets->size()))
        return std::nullopt;
    // For an exercise that logs each side, a stored weight of 40 is offered as 20.
    const double factor = move.ex->getWgtx2() ? 0.5 : 1;
    ExLogPcntBases bases;
    auto add = [&](double weight, std::string name) {
        if (weight * factor == 0) return;
        bases.vals.push_back(weight * factor);
        bases.names.push_back(std::move(name));
    };
    const auto& sets = *move.sets;
    // The set's own weight goes first and without a name. If it is 0 it is dropped, and the first
    // entry is then a named one.
    add(sets[static_cast<size_t>(setInd)]->weight, "");
    for (size_t i = 0; i < sets.size(); ++i)
        if (static_cast<int64_t>(i) != setInd)
            add(sets[i]->weight, formatText(fnd::localized("exInpSetN"), {std::to_string(i + 1)}));
    for (const auto& h : history) {
        // A log needs more sets than `setInd`: index 2 requires at least three. Logs with the
        // move's own date are passed over.
        if (!h || h->date == move.date || !h->sets ||
            static_cast<int64_t>(h->sets->size()) <= setInd)
            continue;
        add((*h->sets)[static_cast<size_t>(setInd)]->weight,
            ExLogDates::weekdayAndDate(h->date, currentYear));
    }
    if (bases.vals.empty()) return std::nullopt;
    return bases;
}

std::optional<ExLogPcntBases> ExLogPcntBases::forOrms(const WMove& move, double setWeight,
                                                      const DatedVals& act, const DatedVals& estim,
                                                      double bdyShare, double today,
                                                      int64_t currentYear) {
    if (!pcntBasesIsWeights(move)) return std::nullopt;
    const bool x2 = move.ex->getWgtx2();
    const double moveDate = move.date != 0 ? move.date : today;
    auto toUnit = [&](double kg) { return move.wgtunit == 0 ? kg / kPcntBasesKgPerLb : kg; };
    ExLogPcntBases bases;
    auto add = [&](double v, const std::string& key, double date) {
        // Written as a negated comparison so that a NaN is dropped along with zero and negative
        // values.
        if (!(v > 0)) return;
        std::string name = fnd::localized(key);
        // The date is added to the name only when it differs from the move's day once the time is
        // removed.
        if (WsUtils::dateRemoveTime(date) != WsUtils::dateRemoveTime(moveDate))
            name += ", " + ExLogDates::shortHideCurrentYear(date, currentYear);
        bases.vals.push_back(v);
        bases.names.push_back(std::move(name));
    };
    if (act.getVals()[0] != 0) {
        const double v = toUnit(act.getVals()[0]);
        add(x2 ? v / 2 : v, "ex1RMActual", act.date);
    }
    const int32_t mask = move.actLogVals;
    auto estimate = [&](double kg) {
        double v = toUnit(kg);
        // `bdyShare` is already in the move's unit, so it is subtracted after the conversion. An
        // estimate of 100 with a share of 60 gives 40; with `BodyLess`, 45 gives -15, turned to
        // 15. The halving for two sides applies only when no share is taken off.
        if ((mask & LogVal::Body) != 0 && bdyShare > 0) {
            v -= bdyShare;
            if ((mask & LogVal::BodyLess) != 0) v = -v;
        } else if (x2) {
            v /= 2;
        }
        return v;
    };
    const double e = estim.getVals()[0];
    // If the move reaches 110 against an estimate of 100, both are offered, 110 first. If the
    // estimate is equal or higher, it is offered alone.
    const bool ownBetter = move.orm > e;
    add(estimate(ownBetter ? move.orm : e), "ex1RMEstim", ownBetter ? moveDate : estim.date);
    if (ownBetter) add(estimate(e), "ex1RMEstim", estim.date);
    if (bases.vals.empty()) return std::nullopt;
    bases.startVal = x2 ? setWeight / 2 : setWeight;
    return bases;
}
