// Loading one recorded workout's heart rate from "kvhr.db3": from a store of ten years (four
// one-hour sessions a week, about 125,000 rows of a minute) beside the same load from a store
// holding only that session. Near equal times show that the row lookups use the key on dtstart.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/entities/HrValue.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "bench/SensorStoreFixture.h"

namespace {

using sensorbench::kLoaded;
constexpr int kRowsPerSession = 60;  // one hour in rows of 61 samples over 60 s

// One row's text: a minute of readings drifting around 140.
const std::string& rowText() {
    static const std::string text = [] {
        std::vector<HrValue> vals;
        for (int s = 0; s <= 60; ++s) vals.emplace_back(s, 130 + (s * 7) % 23);
        return HrValue::encodeHrVals(vals);
    }();
    return text;
}

void addSession(sqlite3_stmt* insert, double start) {
    for (int r = 0; r < kRowsPerSession; ++r) {
        const double from = start + r * 61;
        sqlite3_bind_double(insert, 1, std::nearbyint(toDbTime(from)));
        sqlite3_bind_double(insert, 2, std::nearbyint(toDbTime(from + 60)));
        sqlite3_bind_int(insert, 3, 130);
        sqlite3_bind_text(insert, 4, rowText().c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
}

// A documents folder with "kvhr.db3" of four sessions a week, or of the loaded one, built once.
std::filesystem::path makeHrStore(const std::string& name, bool tenYears) {
    return sensorbench::makeStore("kv_hrbench_" + name, "kvhr.db3",
                                  "INSERT OR IGNORE INTO hr (dtstart,dtend,val,vals) VALUES (?,?,?,?)",
                                  {1, 2, 4, 6}, tenYears, addSession);
}

void loadSession(benchmark::State& state, const std::filesystem::path& folder) {
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop(clock);
    KVHRRecorder recorder(loop);
    recorder.hrOpenDb(folder, KV_BUNDLE_DIR);
    size_t samples = 0;
    for (auto _ : state) {
        // From before the first row, as a day page asks from the session's start: the row
        // lookup of a time between rows must not walk back through the years.
        auto vals = recorder.hrLoadFromTime(kLoaded - 300, kLoaded + 3000);
        samples = vals ? vals->size() : 0;
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
}

void BM_HrLoadTenYears(benchmark::State& state) {
    static const auto folder = makeHrStore("tenyears", true);
    loadSession(state, folder);
}
BENCHMARK(BM_HrLoadTenYears)->Unit(benchmark::kMicrosecond);

void BM_HrLoadOneSessionBaseline(benchmark::State& state) {
    static const auto folder = makeHrStore("onesession", false);
    loadSession(state, folder);
}
BENCHMARK(BM_HrLoadOneSessionBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
