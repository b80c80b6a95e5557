#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/entities/DatedVals.h"

class KVEx;
class KVModel;
class WMove;

// The earlier logs of the exercises a log page shows, read once per exercise while the page
// lasts, and the one-repetition maximums taken from them: the best estimate, the body weight
// an exercise lifts and the latest actual maximum.
class ExLogMoveHistory {
  public:
    using MoveList = std::vector<std::shared_ptr<WMove>>;
    static constexpr int kLastN = 6;

    explicit ExLogMoveHistory(KVModel* kv) : kv_(kv) {}

    // The exercise's last logs up to the end of today, newest first; a failed read is not kept.
    std::optional<MoveList> historyForEx(const std::shared_ptr<KVEx>& ex);
    // The earlier logs of the move's exercise that have a set at `setInd`, of another date, at
    // most `maxCount`.
    MoveList logsWithSet(const WMove& move, int64_t setInd, size_t maxCount);
    // Dropped when the page shows another move.
    void clear() { history_.clear(); }

    // The move's own estimate against every earlier log of another date: the best in kg (first
    // value) with its date. Ties keep the earlier candidate, the move before any log.
    DatedVals estimOrmForMove(const WMove& move, double today);
    // The body weight (kg) times the exercise's body-weight percentage, in the move's unit.
    static double bdyWgtUsedForMove(const WMove& move, double bdyWgtKg);
    // The latest actual maximum of a weights exercise entered up to the move's date; all zeros
    // for none or another exercise type.
    DatedVals actOrmForMove(const WMove& move, double today);

  private:
    KVModel* kv_;
    std::map<int, MoveList> history_;
};
