// A health-store workout sync that finds nothing changed, over the last 31 days of the ten-year
// file, against reading the same sessions with the log's session read in the same run. The log
// asks for this sync after every set while the health store is synced often; target: at most
// 1.5 times the reading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/entities/ELDay.h"
#include "Classes/services/KVHKWorkoutTypes.h"
#include "Classes/services/KVHKWorkouts.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/health/HealthStore.h"
#include "bench/TenYearFile.h"

namespace {

namespace fs = std::filesystem;

// The ten-year file's copy with session times, its clock a day after the last session, and
// the store holding the workouts of the window already.
class HKWorkoutsBenchSetup {
  public:
    static HKWorkoutsBenchSetup& shared() {
        static HKWorkoutsBenchSetup setup;
        return setup;
    }
    KVModel& kv() { return *kv_; }
    KVHKWorkouts& syncer() { return *syncer_; }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            store_->waitUntilIdle();
            loop_.runUntilIdle();
        }
    }

  private:
    HKWorkoutsBenchSetup()
        : folder_(fs::temp_directory_path() / "kv_hkworkouts_bench"), loop_(clock_) {
        fs::remove_all(folder_);
        auto file = std::make_shared<KVFileInfo>(0, folder_.string());
        file->checkOrMakePaths();
        fs::copy_file(TenYearFile::shared().file()->pathDb(), file->pathDb());
        kv_ = std::make_unique<KVModel>(1, file, TenYearFile::strings(), KV_BUNDLE_DIR);
        kv_->openUDb();
        // Each session an hour from 10:00 with its energy, so that each gives a workout.
        kv_->sqlExecScript("UPDATE wklog SET tmstart = dt + 36000, tmend = dt + 39600, "
                           "ttlcal = 320;\n");
        SqlStatement last(kv_->db(), "SELECT MAX(dt) FROM wklog");
        last.step();
        clock_.set(fromDbTime(last.columnDouble(0)) + 86400);
        fnd::setClock(&clock_);
        fnd::setMainLoop(&loop_);
        store_ = std::make_unique<health::HealthStore>(folder_ / "HealthStore.json",
                                                       "local.kvtrainer");
        syncer_ = std::make_unique<KVHKWorkouts>(
            store_.get(), [this] { return kv_.get(); },
            [this](WMove& move) { KVHKWorkoutTypes::hkWkTypeForWMove(*kv_, move); });
        syncer_->reloadHKCacheAndSync(true);
        settle();
    }
    ~HKWorkoutsBenchSetup() {
        syncer_.reset();
        store_.reset();
        fnd::setMainLoop(nullptr);
        fnd::setClock(nullptr);
        kv_.reset();
        fs::remove_all(folder_);
    }

    fs::path folder_;
    fnd::ManualClock clock_;
    fnd::ManualRunLoop loop_;
    std::unique_ptr<KVModel> kv_;
    std::unique_ptr<health::HealthStore> store_;
    std::unique_ptr<KVHKWorkouts> syncer_;
};

void BM_HKWorkoutsSyncNothingChanged(benchmark::State& state) {
    auto& setup = HKWorkoutsBenchSetup::shared();
    for (auto _ : state) {
        setup.syncer().syncWithHk();
        setup.settle();
    }
    state.counters["workouts"] = static_cast<double>(setup.syncer().kvWks().size());
    state.counters["stored"] = static_cast<double>(setup.syncer().hkWks()->size());
}
BENCHMARK(BM_HKWorkoutsSyncNothingChanged)->Unit(benchmark::kMillisecond);

void BM_HKWorkoutsBaselineReadSessions(benchmark::State& state) {
    auto& setup = HKWorkoutsBenchSetup::shared();
    auto& kv = setup.kv();
    for (auto _ : state) {
        const auto window = kv.measurements().msrCacheBounds();
        ExerciseBuffer buffer;
        for (const fnd::AbsTime date : kv.log().exlogELDatesFromDate(window.from, window.to))
            benchmark::DoNotOptimize(kv.log().exlogELDay(date, &buffer));
    }
}
BENCHMARK(BM_HKWorkoutsBaselineReadSessions)->Unit(benchmark::kMillisecond);

}  // namespace
