#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Classes/entities/DatedVals.h"

class KVEx;
class KVModel;
class WMove;
struct ExlibState;

// The earlier logs of the exercises the log screen shows, newest first, read at most once per
// exercise while a move is shown, and the actual one-repetition maximums entered for them.
// A single move of the application's current exercise shares the application's loaded history
// (the very list), so that extending it shows at once.
class ExLogHistory {
  public:
    using Moves = std::vector<std::shared_ptr<WMove>>;
    static constexpr int64_t kDepth = 6;

    ExLogHistory(KVModel* kv, const ExlibState& state) : kv_(kv), state_(state) {}

    // The exercise's last logs up to the end of today; `supset`: the screen shows a superset.
    // Null when nothing could be read (not kept: the next call reads again).
    std::shared_ptr<Moves> forEx(const std::shared_ptr<KVEx>& ex, bool supset);
    // The earlier logs of the move's exercise that have a set at `setInd`, of another date, at
    // most `maxCount`.
    Moves logsWithSet(const WMove& move, bool supset, int64_t setInd, size_t maxCount);
    // The latest actual maximum of a weights exercise entered up to the move's date (first value
    // kg); all zeros for none or another exercise type.
    DatedVals actOrmForMove(const WMove& move, double today) const;
    // Dropped when the screen shows another move.
    void clear() { cache_.clear(); }

  private:
    KVModel* kv_;
    const ExlibState& state_;
    std::map<int32_t, std::shared_ptr<Moves>> cache_;
};
