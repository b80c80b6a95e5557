#pragma once

#include "Platform/foundation/Time.h"

class KVAppData;
namespace health {
class HealthStore;
}

// When the health-store syncs may run: the option on, a store, and user file 0 open; and at
// most one sync of either kind (measurements or workouts) a second, so that callers asking
// for both start the second one later.
class KVHKSyncGuard {
  public:
    KVHKSyncGuard(const health::HealthStore* store, KVAppData& data) : store_(store), data_(data) {}

    bool allowed() const;
    // allowed(), and the last sync more than 1 s away (either way); the last sync is then now.
    bool begin();
    // The sync goes on: its time is now.
    void touch();
    fnd::AbsTime hkLastSynced() const { return hkLastSynced_; }

  private:
    const health::HealthStore* store_;
    KVAppData& data_;
    fnd::AbsTime hkLastSynced_ = 0;
};
