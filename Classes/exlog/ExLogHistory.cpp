#include "Classes/exlog/ExLogHistory.h"

#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/shell/KVAppState.h"

std::shared_ptr<ExLogHistory::Moves> ExLogHistory::forEx(const std::shared_ptr<KVEx>& ex,
                                                         bool supset, const KVAppState& state,
                                                         KVModel* kv) {
    if (!ex) return nullptr;
    const int32_t idn = ex->getIdn();
    if (auto hit = cache_.find(idn); hit != cache_.end()) return hit->second;
    std::shared_ptr<Moves> found;
    if (!supset && state.exercise && state.exercise->idn == idn && state.exHistDepth >= kDepth)
        found = state.exHistory;
    if (!found && kv) {
        if (auto read = kv->exlogELMovesForExLastN(ex, kDepth, 0))
            found = std::make_shared<Moves>(std::move(*read));
    }
    if (found) cache_[idn] = found;
    return found;
}
