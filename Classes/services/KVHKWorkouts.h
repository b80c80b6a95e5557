#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"
#include "Platform/health/Sample.h"

class KVModel;
class WMove;
namespace health {
class HealthStore;
class QuantitySample;
class Workout;
}  // namespace health

// Mirrors the logged sessions of the last 30 days and today into the health store as
// workouts: one per separate cardio move and one per run of other moves between them, each
// with its energy and distance as samples. The program's own workouts and samples in the store
// are cached; a sync compares them with what the log implies, deletes what no longer matches
// and saves what is missing. Nothing is read back into the log. The store answers on its own
// thread; the answers are handed to the main loop, where all of this object's state lives.
class KVHKWorkouts {
  public:
    using Workouts = std::vector<std::shared_ptr<const health::Workout>>;
    using Samples = std::vector<std::shared_ptr<const health::QuantitySample>>;

    // `store` may be null: reloads then finish at once with empty lists and syncs write
    // nothing. `kv` answers the open user file's data layer (null: none);
    // `hkWkTypeForWMove` sets a move's activity and location type.
    KVHKWorkouts(health::HealthStore* store, std::function<KVModel*()> kv,
                 std::function<void(WMove&)> hkWkTypeForWMove);

    bool isHKCacheLoaded() const { return hkWks_ && hkWkCals_ && hkWkRuns_; }
    // Reloads the three caches; with `sync`, syncs once all three are in. A reload asked for
    // while one is in flight runs after it.
    void reloadHKCacheAndSync(bool sync);
    // Syncs now, after the reload in flight, or after a reload when the caches are missing.
    void sync();
    // Makes the store agree with the log (when the caches are loaded).
    void syncWithHk();
    // Rebuilds kvWks from the log.
    void cacheKVWks();

    const Workouts& kvWks() const { return kvWks_; }
    const std::optional<Workouts>& hkWks() const { return hkWks_; }
    const std::optional<Samples>& hkWkCals() const { return hkWkCals_; }
    const std::optional<Samples>& hkWkRuns() const { return hkWkRuns_; }

  private:
    enum class CacheKind { Workouts, Energy, Distance };
    void startReload();
    void cacheArrived(CacheKind kind, const std::vector<health::SamplePtr>& samples,
                      const std::string& error);
    // Hands a store answer to the main loop, unless this object is gone by then.
    std::function<void(bool, const std::string&)> onMain(
        std::function<void(bool, const std::string&)> then);
    void deleteCached(std::vector<health::SamplePtr> objects, CacheKind kind);
    void saveWorkouts(Workouts workouts);
    void addSamples(std::shared_ptr<const health::Workout> workout, Samples samples);

    health::HealthStore* store_;
    std::function<KVModel*()> kv_;
    std::function<void(WMove&)> hkWkTypeForWMove_;

    Workouts kvWks_;
    std::optional<Workouts> hkWks_;
    std::optional<Samples> hkWkCals_;
    std::optional<Samples> hkWkRuns_;
    // Saved but not yet confirmed: they count as present, so a sync meanwhile saves none twice.
    Workouts saving_;

    int reloadOutstanding_ = 0;
    bool reloadFailed_ = false;
    bool reloadAgain_ = false;
    bool syncWanted_ = false;

    fnd::Lifetime lifetime_;
};
