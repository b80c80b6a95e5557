#pragma once

#include <cstdint>

class WMove;

// One proposed change of a routine day derived from a logged session. Actions: 1 rename the
// routine, 2 retitle the day, 3 add a logged move, 4 remove an unperformed planned move,
// 5 replace the planned exercise, 6 update the planned performance. The moves stay owned by
// their days while the proposal is shown.
class WkUpdateItem {
  public:
    bool on = false;

    WkUpdateItem(int32_t act, WMove* mvPlan, WMove* mvLog)
        : act_(act), mvPlan_(mvPlan), mvLog_(mvLog) {}

    int32_t act() const { return act_; }
    WMove* mvPlan() const { return mvPlan_; }
    WMove* mvLog() const { return mvLog_; }

  private:
    int32_t act_;
    WMove* mvPlan_;
    WMove* mvLog_;
};
