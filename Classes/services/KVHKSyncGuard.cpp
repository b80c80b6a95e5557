/*
 * Decides whether a health-store sync may start, and holds the time of the last one, which begin()
 * compares with the clock and touch() moves on.
 */
#include "Classes/services/KVHKSyncGuard.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Platform/foundation/Clock.h"

bool KVHKSyncGuard::allowed() const {
    const auto& prefs = data_.prefsRef();
    return store_ != nullptr && prefs.syncHK && prefs.fileId == 0;
}

bool KVHKSyncGuard::begin() {
    if (!allowed()) return false;
    const fnd::AbsTime now = fnd::clock().now();
    if (std::fabs(now - hkLastSynced_) <= 1) return false;
    hkLastSynced_ = now;
    return true;
}

void KVHKSyncGuard::touch() {
    hkLastSynced_ = fnd::clock().now();
}
