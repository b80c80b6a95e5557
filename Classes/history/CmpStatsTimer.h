#pragma once

#include <functional>

#include "Platform/foundation/Time.h"

class KVModel;

// The work of the application's 10 s comparison timer: while it is enabled, and the user lets
// statistics be shared (`srvStatsOn` not 0), a user file marked for sending ("cmpexout" or
// "cmpmsrout" "1") gets the time stamp "cmpooutdt" and both marks cleared, at most every 300 s
// and only with a network. Nothing is sent, so after one stamp the timer stays busy for the run.
class CmpStatsTimer {
  public:
    static constexpr double kStampInterval = 300;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    bool sending() const { return sending_; }

    // One tick; true when it stamped. `online` is asked only when a stamp is due: it looks at
    // the machine's interfaces.
    bool fire(KVModel* kv, int srvStatsOn, fnd::AbsTime now, const std::function<bool()>& online);

  private:
    bool enabled_ = false;
    bool sending_ = false;
};
