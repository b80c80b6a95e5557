/*
 * Serves an exercise's earlier logs and the one-repetition maximums drawn from them. The set
 * filter and the best estimate both read through the per-exercise list in history_, which is
 * filled on first use and kept until clear(). The actual maximum goes to the model on each call
 * instead, and the body-weight share is plain arithmetic on its arguments.
 */
#include "Classes/exlog/ExLogMoveHistory.h"

#include "Classes/data/KVModel.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

namespace {

constexpr double kMoveHistoryKgPerLb = 0.45359237;

}  // namespace

std::optional<ExLogMoveHistory::MoveList> ExLogMoveHistory::historyForEx(
    const std::shared_ptr<KVEx>& ex) {
    if (!ex) return std::nullopt;
    // A list that was read and came back empty counts as a hit too, so only a failed read is tried
    // again.
    if (auto it = history_.find(ex->getIdn()); it != history_.end()) return it->second;
    if (!kv_) return std::nullopt;
    auto moves = kv_->exlogELMovesForExLastN(ex, kLastN, 0);
    if (!moves) return std::nullopt;
    history_[ex->getIdn()] = *moves;
    return moves;
}

ExLogMoveHistory::MoveList ExLogMoveHistory::logsWithSet(const WMove& move, int64_t setInd,
                                                         size_t maxCount) {
    MoveList logs;
    auto history = historyForEx(move.ex);
    if (!history) return logs;
    for (const auto& h : *history) {
        if (logs.size() >= maxCount) break;
        // `setInd` counts from zero: index 2 needs a log of at least 3 sets.
        if (h && h->date != move.date && static_cast<int64_t>(h->setCount()) > setInd)
            logs.push_back(h);
    }
    return logs;
}

DatedVals ExLogMoveHistory::estimOrmForMove(const WMove& move, double today) {
    DatedVals best;
    best.date = move.date != 0 ? move.date : today;
    best.getVals()[0] = move.orm;
    if (auto history = historyForEx(move.ex)) {
        for (const auto& h : *history) {
            if (h && h->date != best.date && h->date != move.date && h->orm > best.getVals()[0]) {
                best.date = h->date;
                best.getVals()[0] = h->orm;
            }
        }
    }
    return best;
}

double ExLogMoveHistory::bdyWgtUsedForMove(const WMove& move, double bdyWgtKg) {
    if (!move.ex || bdyWgtKg <= 0) return 0;
    // With 80 kg and 50 percent this gives 40 kg, or about 88.2 when the move's unit is 0, pounds.
    const double kg = bdyWgtKg * move.ex->getBdyPcnt() / 100;
    return move.wgtunit == 0 ? kg / kMoveHistoryKgPerLb : kg;
}

DatedVals ExLogMoveHistory::actOrmForMove(const WMove& move, double today) {
    if (!kv_ || !move.ex || move.ex->getExType() != 2) return {};
    for (const auto& record :
         kv_->actOrmForEx(move.ex->getIdn(), move.date != 0 ? move.date : today, 1))
        if (record.getVals()[0] != 0) return record;
    return {};
}
