#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Classes/entities/DatedVals.h"

class KVEx;
class KVModel;
class WMove;

// The earlier logs of the exercises the log screen shows, newest first, read at most once per
// exercise while a move is shown, and the actual one-repetition maximums entered for them. The
// history pane of a single move reads deeper on request; the log reads its own, never the
// library's, so that each move shows its exercise's logs.
class ExLogHistory {
  public:
    using Moves = std::vector<std::shared_ptr<WMove>>;
    static constexpr int64_t kDepth = 6;

    explicit ExLogHistory(KVModel* kv) : kv_(kv) {}

    // The exercise's last logs up to the end of today; `supset`: the screen shows a superset.
    // Null when nothing could be read (not kept: the next call reads again).
    std::shared_ptr<Moves> forEx(const std::shared_ptr<KVEx>& ex, bool supset);
    // Reads `n` older logs into the single move's history of the exercise.
    void addDepth(const std::shared_ptr<KVEx>& ex, int64_t n);
    // How many logs the single move's history of the exercise was asked for, and whether older
    // ones exist beyond them.
    int64_t depth(const KVEx& ex) const;
    bool more(const KVEx& ex) const;
    // The earlier logs of the move's exercise that have a set at `setInd`, of another date, at
    // most `maxCount`.
    Moves logsWithSet(const WMove& move, bool supset, int64_t setInd, size_t maxCount);
    // The latest actual maximum of a weights exercise entered up to the move's date (first value
    // kg); all zeros for none or another exercise type.
    DatedVals actOrmForMove(const WMove& move, double today) const;
    // Dropped when the screen shows another move.
    void clear();

  private:
    // A single move's history: how deep it was read and whether older logs exist.
    struct Deep {
        int64_t depth = kDepth;
        bool more = false;
    };
    bool olderExists(const std::shared_ptr<KVEx>& ex, const Moves& read) const;

    KVModel* kv_;
    std::map<int32_t, std::shared_ptr<Moves>> cache_;
    std::map<int32_t, Deep> deep_;
};
