// Opening the user database at start-up, with every step of the open (upgrade check, log-column
// repair, localisation check, muscle tree, routine headers, favourites, goals, measurement cache),
// must stay under 50 ms for ten years of training (four sessions a week, eight moves of four
// sets); its own figure is the target. The baseline is the least any open does: the same file
// opened with the sqlite3 library and its version read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Platform/foundation/Bundle.h"

namespace {

namespace fs = std::filesystem;

// A user file of ten years of log, built once per process with plain SQL.
class TenYearFile {
  public:
    TenYearFile() {
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::Bundle::main().setLanguage("en");
        root_ = fs::temp_directory_path() / ("kv_open_bench_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        file_ = std::make_shared<KVFileInfo>(0, root_.string());
        file_->checkOrMakePaths();
        fs::copy_file(fs::path(KV_BUNDLE_DIR) / "kv.db3", file_->pathDb());
        KVModel maker(1, file_, strings(), KV_BUNDLE_DIR);
        maker.openUDb();  // localises once, as the first start does
        const double start = toDbTime(fnd::AbsTime(24 * 365.25 * 86400.0));
        const std::string sessions =
            "WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 2079) ";
        const std::string dt = std::to_string(start) + " + (n / 4) * 604800 + (n % 4) * 172800";
        // One script runs in one transaction.
        maker.sqlExecScript(
            sessions + "INSERT INTO wklog (dt, title, ttltm) SELECT " + dt +
            ", 'Day', 3600 FROM s;\n" + sessions + ", m(k) AS (SELECT 1 UNION ALL SELECT k + 1 " +
            "FROM m WHERE k < 8) INSERT INTO exlog (dt, movenum, ex, ttlwgt, ttlrep, orm) SELECT " +
            dt + ", k, k * 3, 2400, 40, 80 FROM s, m;\n" +
            "INSERT INTO exlogset (dt, movenum, setnum, reps, weight) SELECT dt, movenum, j, 10, "
            "60 " +
            "FROM exlog, (SELECT 1 AS j UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT "
            "4);\n");
    }
    ~TenYearFile() { fs::remove_all(root_); }

    static std::string strings() { return fnd::Bundle::main().path("kvstr", "db3")->string(); }
    const std::shared_ptr<KVFileInfo>& file() const { return file_; }

  private:
    fs::path root_;
    std::shared_ptr<KVFileInfo> file_;
};

TenYearFile& tenYears() {
    static TenYearFile file;
    return file;
}

void BM_OpenWithAllSteps(benchmark::State& state) {
    TenYearFile& data = tenYears();
    for (auto _ : state) {
        KVModel kv(1, data.file(), TenYearFile::strings(), KV_BUNDLE_DIR);
        kv.openUDb();
        benchmark::DoNotOptimize(kv.db());
    }
}
BENCHMARK(BM_OpenWithAllSteps)->Unit(benchmark::kMillisecond);

// What any open must do: open the file with plain SQLite and read its version property.
void BM_BaselineOpenAndReadVersion(benchmark::State& state) {
    TenYearFile& data = tenYears();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(data.file()->pathDb().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* version = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM dbprops WHERE name = 'version'", -1, &version,
                           nullptr);
        int value = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int(version, 0) : 0;
        sqlite3_finalize(version);
        sqlite3_close(db);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_BaselineOpenAndReadVersion)->Unit(benchmark::kMillisecond);

}  // namespace
