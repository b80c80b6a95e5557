#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/health/Quantity.h"
#include "Platform/health/Sample.h"
#include "Platform/health/SampleType.h"

class KVHKSyncGuard;
class KVModel;
namespace health {
class HealthStore;
}

// Keeps six body measurements in step both ways between the measurement log and the health
// store, over the measurement cache's window (the last 30 days and today): values other
// sources wrote are imported (marked as such), values typed here are exported, and each
// side's stale copies go. The store answers on its own thread; the answers are handed to the
// main loop before they touch the cache, and dropped once this object is gone.
class KVHKMeasurementSync {
  public:
    // `store` may be null (a device without health data): then nothing runs. `showNewMsr`
    // tells the top screen that values of a measurement id came in.
    KVHKMeasurementSync(health::HealthStore* store, KVHKSyncGuard& guard,
                        const KVScreenContext& context, std::function<void(int)> showNewMsr);

    // Asks for the permissions; once granted, syncs the measurements now and the workouts
    // 1.5 s later.
    void hkRequestPermissions();
    // The guarded sync of all six measurements.
    void hkSyncMeasurements();
    // Starts the two-way sync of one quantity type: values of `msrFromKV` are exported, other
    // sources' values are imported under `msrToKV` (ids of 2000 and above are never imported).
    void hkLatestQuantitySampleOfType(health::SampleType type, int msrFromKV, int msrToKV);
    // The companion watch's request for the permissions.
    void applicationShouldRequestHealthAuthorization();

    // The log's value of a store quantity for a measurement id; 0 for ids not exchanged.
    static double hkMetricValForQuantity(const health::Quantity& quantity, int msrIdn);
    static std::optional<health::Quantity> hkQuantityForMetricVal(double val, int msrIdn);

    // The types asked for, made on the first request.
    const std::vector<health::SampleType>& hkWriteRequests() const { return hkWriteRequests_; }
    const std::vector<health::SampleType>& hkReadRequests() const { return hkReadRequests_; }

  private:
    // Main loop: one query's answer.
    void syncQuantities(health::SampleType type, int msrFromKV, int msrToKV,
                        const std::vector<health::SamplePtr>& samples, const std::string& error);
    void rebuildDerivedLists(KVModel& kv);

    health::HealthStore* store_;
    KVHKSyncGuard& guard_;
    KVScreenContext ctx_;
    std::function<void(int)> showNewMsr_;
    std::vector<health::SampleType> hkWriteRequests_;
    std::vector<health::SampleType> hkReadRequests_;
    fnd::Lifetime lifetime_;
};
