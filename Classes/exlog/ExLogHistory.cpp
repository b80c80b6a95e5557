/*
 * Reads an exercise's earlier logs through KVModel and keeps them in memory under the exercise's
 * idn. forEx fills the cache, addDepth lengthens the cached list in place, so that whoever holds
 * the shared pointer sees the added logs, and logsWithSet filters the list. How deep a list was
 * read and whether older logs remain is kept beside it in a second map; clear empties both.
 */
#include "Classes/exlog/ExLogHistory.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

std::shared_ptr<ExLogHistory::Moves> ExLogHistory::forEx(const std::shared_ptr<KVEx>& ex,
                                                         bool supset) {
    if (!ex) return nullptr;
    const int32_t idn = ex->getIdn();
    // A hit may be an empty list: an exercise without logs is remembered too, and only a failed
    // read is tried again.
    if (auto hit = cache_.find(idn); hit != cache_.end()) return hit->second;
    if (!kv_) return nullptr;
    auto read = kv_->log().exlogELMovesForExLastN(ex, kDepth, 0);
    if (!read) return nullptr;
    auto found = std::make_shared<Moves>(std::move(*read));
    // The pane's title offers older logs only where they exist.
    if (!supset) deep_[idn] = {kDepth, olderExists(ex, *found)};
    cache_[idn] = found;
    return found;
}

void ExLogHistory::addDepth(const std::shared_ptr<KVEx>& ex, int64_t n) {
    const auto list = forEx(ex, false);
    if (!list || list->empty()) return;
    Deep& deep = deep_[ex->getIdn()];
    // The list runs newest first, so back() is the oldest log read; asking from just before its
    // date keeps it from coming twice.
    if (auto older = kv_->log().exlogELMovesForExLastN(ex, n, list->back()->date - 1))
        list->insert(list->end(), older->begin(), older->end());
    deep.depth += n;
    deep.more = olderExists(ex, *list);
}

int64_t ExLogHistory::depth(const KVEx& ex) const {
    const auto it = deep_.find(ex.getIdn());
    return it == deep_.end() ? kDepth : it->second.depth;
}

bool ExLogHistory::more(const KVEx& ex) const {
    const auto it = deep_.find(ex.getIdn());
    return it != deep_.end() && it->second.more;
}

bool ExLogHistory::olderExists(const std::shared_ptr<KVEx>& ex, const Moves& read) const {
    if (read.empty() || !kv_) return false;
    const auto older = kv_->log().exlogELMovesForExLastN(ex, 1, read.back()->date - 1);
    return older && !older->empty();
}

void ExLogHistory::clear() {
    cache_.clear();
    deep_.clear();
}

ExLogHistory::Moves ExLogHistory::logsWithSet(const WMove& move, bool supset, int64_t setInd,
                                              size_t maxCount) {
    Moves logs;
    const auto history = forEx(move.ex, supset);
    if (!history) return logs;
    for (const auto& h : *history) {
        if (logs.size() >= maxCount) break;
        // Set indexes count from 0, so setInd 2 needs a log with at least 3 sets.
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
