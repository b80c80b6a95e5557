// A change of the owner's gender reckons every stored session of the file again in one pass: on
// the ten-year file (2080 sessions of eight moves of four sets, a body weight and height given)
// it must cost at most ten times reading the same session, move and set rows with plain SQLite
// and writing each session's calories with one statement. Both run in the same process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "bench/TenYearFile.h"

namespace {

namespace fs = std::filesystem;

// A copy of the ten-year file with a profile's body weight and height, and a profile whose
// gender the benchmark turns.
class ProfileScene {
  public:
    static ProfileScene& shared() {
        static ProfileScene scene;
        return scene;
    }
    KVModel& kv() { return *kv_; }
    int32_t gender = 0;

  private:
    ProfileScene() : root_(TenYearFile::shared().documents().string() + "_profile") {
        fs::remove_all(root_);
        file_ = std::make_shared<KVFileInfo>(0, root_.string());
        file_->checkOrMakePaths();
        fs::copy_file(TenYearFile::shared().file()->pathDb(), file_->pathDb());
        kv_ = std::make_unique<KVModel>(1, file_, TenYearFile::strings(), KV_BUNDLE_DIR);
        kv_->openUDb();
        const std::string profile = std::to_string(static_cast<long long>(toDbTime(1.0)));
        kv_->sqlExecStatement("INSERT INTO msr (dt, idn, val, units) VALUES (" + profile +
                              ", 0, 80, 1), (" + profile + ", 15, 180, 1)");
        kv_->log().exlogSetProfile(
            [this] { return SessionReckoning::Profile{.gender = gender, .age = 30}; });
        // The file keeps the profile; the first change brings the figures to the reckoning.
        kv_->log().exlogReckonProfile();
        gender = 1;
        kv_->log().exlogReckonProfile();
    }
    ~ProfileScene() {
        kv_.reset();
        fs::remove_all(root_);
    }

    fs::path root_;
    std::shared_ptr<KVFileInfo> file_;
    std::unique_ptr<KVModel> kv_;
};

void BM_ProfileReckonAllSessions(benchmark::State& state) {
    ProfileScene& scene = ProfileScene::shared();
    for (auto _ : state) {
        scene.gender = scene.gender == 0 ? 1 : 0;
        const bool ok = scene.kv().log().exlogReckonProfile();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["sessions"] = scene.kv().log().exlogSessionCount();
}
BENCHMARK(BM_ProfileReckonAllSessions)->Unit(benchmark::kMillisecond);

// The same reckoning session by session, as each session edited alone is reckoned: its rows and
// the body data of its date read for it.
void BM_ProfileReckonSessionBySession(benchmark::State& state) {
    ProfileScene& scene = ProfileScene::shared();
    LogStore& log = scene.kv().log();
    const fnd::AbsTime first = log.exlogFirstDate();
    const auto keys = log.exlogELDatesFromDate(first, first + 20 * 366 * 86400.0);
    for (auto _ : state) {
        scene.gender = scene.gender == 0 ? 1 : 0;
        const bool ok = log.exlogImport([&] {
            for (const fnd::AbsTime key : keys)
                if (!log.exlogELDayReckon(key)) return false;
            return true;
        });
        benchmark::DoNotOptimize(ok);
    }
    // The file's profile as the figures now hold it.
    log.exlogReckonProfile();
}
BENCHMARK(BM_ProfileReckonSessionBySession)->Unit(benchmark::kMillisecond);

// The least such a pass must do: every row read once, every session's calories written.
void BM_ProfileReckonBaselineReadRowsWriteSessions(benchmark::State& state) {
    ProfileScene& scene = ProfileScene::shared();
    sqlite3* db = scene.kv().db();
    for (auto _ : state) {
        SqlTransaction transaction(db);
        double sum = 0;
        for (const char* sql : {"SELECT dt, ttlcal, ttltm, tmstart, tmend FROM wklog",
                                "SELECT dt, movenum, ex, ttltm, ttlcal, ttlwgt FROM exlog",
                                "SELECT dt, movenum, reps, weight, tm FROM exlogset"}) {
            SqlStatement rows(db, sql);
            while (rows.step()) sum += rows.columnDouble(1);
        }
        SqlStatement keys(db, "SELECT dt, ttlcal FROM wklog");
        SqlStatement write(db, "UPDATE wklog SET ttlcal = ? WHERE dt = ?");
        while (keys.step()) {
            write.bindAll(keys.columnDouble(1), keys.columnInt64(0));
            write.execute();
            write.reset();
        }
        transaction.commit();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ProfileReckonBaselineReadRowsWriteSessions)->Unit(benchmark::kMillisecond);

}  // namespace
