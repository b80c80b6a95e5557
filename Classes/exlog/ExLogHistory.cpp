#include "Classes/exlog/ExLogHistory.h"

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

std::shared_ptr<ExLogHistory::Moves> ExLogHistory::forEx(const std::shared_ptr<KVEx>& ex,
                                                         bool supset) {
    if (!ex) return nullptr;
    const int32_t idn = ex->getIdn();
    if (auto hit = cache_.find(idn); hit != cache_.end()) return hit->second;
    std::shared_ptr<Moves> found;
    if (!supset && state_.exercise && state_.exercise->idn == idn && state_.exHistDepth >= kDepth)
        found = state_.exHistory;
    if (!found && kv_) {
        if (auto read = kv_->log().exlogELMovesForExLastN(ex, kDepth, 0))
            found = std::make_shared<Moves>(std::move(*read));
    }
    if (found) cache_[idn] = found;
    return found;
}

ExLogHistory::Moves ExLogHistory::logsWithSet(const WMove& move, bool supset, int64_t setInd,
                                              size_t maxCount) {
    Moves logs;
    const auto history = forEx(move.ex, supset);
    if (!history) return logs;
    for (const auto& h : *history) {
        if (logs.size() >= maxCount) break;
        if (h && h->date != move.date && static_cast<int64_t>(h->setCount()) > setInd)
            logs.push_back(h);
    }
    return logs;
}

DatedVals ExLogHistory::actOrmForMove(const WMove& move, double today) const {
    if (!kv_ || !move.ex || move.ex->getExType() != 2) return {};
    for (const auto& record :
         kv_->maximums().actOrmForEx(move.ex->getIdn(), move.date != 0 ? move.date : today, 1))
        if (record.getVals()[0] != 0) return record;
    return {};
}
