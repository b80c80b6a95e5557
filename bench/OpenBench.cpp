// Opening the user database at start-up, with every step of the open (upgrade check, log-column
// repair, localisation check, muscle tree, routine headers, favourites, goals, measurement cache),
// must stay under 50 ms for ten years of training (four sessions a week, eight moves of four
// sets); its own figure is the target. The baseline is the least any open does: the same file
// opened with the sqlite3 library and its version read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "bench/TenYearFile.h"

namespace {

void BM_OpenWithAllSteps(benchmark::State& state) {
    TenYearFile& data = TenYearFile::shared();
    for (auto _ : state) {
        KVModel kv(1, data.file(), TenYearFile::strings(), KV_BUNDLE_DIR);
        kv.openUDb();
        benchmark::DoNotOptimize(kv.db());
    }
}
BENCHMARK(BM_OpenWithAllSteps)->Unit(benchmark::kMillisecond);

// What any open must do: open the file with plain SQLite and read its version property.
void BM_BaselineOpenAndReadVersion(benchmark::State& state) {
    TenYearFile& data = TenYearFile::shared();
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
