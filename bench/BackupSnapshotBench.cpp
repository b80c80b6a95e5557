// The backup's database is a consistent copy of the open user file, gzipped; for ten years of
// training it must cost at most 1.5 times what reading the file's bytes and compressing them
// costs, which is what sending the live file would take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/GzipData.h"
#include "Classes/server/BackupSnapshot.h"
#include "bench/TenYearFile.h"

namespace {

void BM_BackupSnapshotAndCompress(benchmark::State& state) {
    TenYearFile& data = TenYearFile::shared();
    KVModel kv(1, data.file(), TenYearFile::strings(), KV_BUNDLE_DIR);
    kv.openUDb();
    for (auto _ : state) {
        auto made = BackupSnapshot::make(kv);
        if (!made) state.SkipWithError("no snapshot");
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_BackupSnapshotAndCompress)->Unit(benchmark::kMillisecond);

// The least a backup of the file can do: read its bytes and compress them.
void BM_BaselineReadAndCompress(benchmark::State& state) {
    TenYearFile& data = TenYearFile::shared();
    for (auto _ : state) {
        std::ifstream in(data.file()->pathDb(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        auto packed = gzipDeflate(bytes);
        benchmark::DoNotOptimize(packed);
    }
}
BENCHMARK(BM_BaselineReadAndCompress)->Unit(benchmark::kMillisecond);

}  // namespace
