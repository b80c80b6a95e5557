#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class KVEx;
class KVModel;
class WMove;
struct KVAppState;

// The earlier logs of the exercises on the log screen, newest first, read at most once per
// exercise while a move is shown. A single move of the application's current exercise shares
// the application's loaded history (the very list), so extending it shows at once.
class ExLogHistory {
  public:
    using Moves = std::vector<std::shared_ptr<WMove>>;
    static constexpr int64_t kDepth = 6;

    // Null when nothing could be read (not kept: the next call reads again).
    std::shared_ptr<Moves> forEx(const std::shared_ptr<KVEx>& ex, bool supset,
                                 const KVAppState& state, KVModel* kv);
    void clear() { cache_.clear(); }

  private:
    std::map<int32_t, std::shared_ptr<Moves>> cache_;
};
