// Loading one recorded workout's track from "gps.db3": from a store of ten years of cardio (three
// one-hour sessions a week, a row a minute, about 94,000 rows) beside the same load from a store
// holding only that hour. Near equal times show that the range query finds its rows through the
// indexes instead of walking the years.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/sensors/KVGpsStore.h"
#include "bench/SensorStoreFixture.h"

namespace {

using sensorbench::kLoaded;
constexpr int kRowsPerSession = 60;

// One row's other points: twenty fixes 3 s apart drifting north-east, as deltas from the first.
const std::vector<std::uint8_t>& rowBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<KVLocation> fixes;
        for (int i = 0; i < 20; ++i)
            fixes.emplace_back(3.0 * i, 48 + i * 8e-5, 11 + (i % 3) * 5e-5, 520 + i % 4);
        GpsCombo combo;
        combo.addLocations(fixes);
        combo.rewind();
        combo.next();
        return std::vector<std::uint8_t>(combo.data().begin() + combo.ind(), combo.data().end());
    }();
    return bytes;
}

void addSession(sqlite3_stmt* insert, double start) {
    for (int r = 0; r < kRowsPerSession; ++r) {
        const double from = start + r * 60;
        sqlite3_bind_double(insert, 1, std::round(toDbTime(from) * 1000) / 1000);
        sqlite3_bind_double(insert, 2, std::nearbyint(toDbTime(from + 57)));
        sqlite3_bind_double(insert, 3, 48);
        sqlite3_bind_double(insert, 4, 11);
        sqlite3_bind_double(insert, 5, 520);
        sqlite3_bind_blob(insert, 6, rowBytes().data(), static_cast<int>(rowBytes().size()),
                          SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
}

// A documents folder with "gps.db3" of three sessions a week, or of the loaded one, built once.
std::filesystem::path makeGpsStore(const std::string& name, bool tenYears) {
    return sensorbench::makeStore(
        "kv_gpsbench_" + name, "gps.db3",
        "INSERT INTO gps (dtstart,dtend,lat,lon,alt,vals) VALUES (?,?,?,?,?,?)", {1, 3, 5},
        tenYears, addSession);
}

void loadHour(benchmark::State& state, const std::filesystem::path& folder) {
    KVGpsStore store;
    store.gpsOpenDb(folder, KV_BUNDLE_DIR);
    GpsCombo track;
    for (auto _ : state) {
        store.gpsCombo(&track, kLoaded - 300, kLoaded + 3600);
        benchmark::DoNotOptimize(track.agr().count());
    }
    state.counters["points"] = track.agr().count();
}

void BM_GpsLoadTenYears(benchmark::State& state) {
    static const auto folder = makeGpsStore("tenyears", true);
    loadHour(state, folder);
}
BENCHMARK(BM_GpsLoadTenYears)->Unit(benchmark::kMicrosecond);

void BM_GpsLoadOneHourBaseline(benchmark::State& state) {
    static const auto folder = makeGpsStore("onehour", false);
    loadHour(state, folder);
}
BENCHMARK(BM_GpsLoadOneHourBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
