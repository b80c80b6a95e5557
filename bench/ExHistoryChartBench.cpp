// Opening an exercise's history chart over the whole log must cost at most four times reading the
// same move rows with plain SQLite. The exercise is logged in every session of ten years of
// training (about 2,080 moves): the chart reads them, merges each session's moves and builds its
// points. Both run in the same process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/history/ExLogChartLogic.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/history/HistorySelection.h"
#include "MyApp/MyApp.h"
#include "bench/TenYearApp.h"

namespace {

// The exercise of every session's first move.
constexpr int kChartedEx = 3;
constexpr double kNow = TenYearApp::kNow;

// The application on a copy of the ten-year file, with the charted exercise chosen.
TenYearApp& chartScene() {
    static TenYearApp& scene = []() -> TenYearApp& {
        static TenYearApp app("chartbench");
        app.app().exlibOpeners().exLoadIdn(kChartedEx, 6);
        historySelection(app.app().historyOpeners()).lastExHistoryStatsType = 4;
        return app;
    }();
    return scene;
}

void BM_ExHistoryChartWholeLog(benchmark::State& state) {
    MyApp& app = chartScene().app();
    size_t points = 0;
    for (auto _ : state) {
        historySelection(app.historyOpeners()).lastExHistoryChartPeriod = 0;
        ExLogChartLogic chart(app.screenContext(), app.exlibOpeners().state().exercise);
        chart.loadIfNeeded();
        points = chart.build(true).points->size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ExHistoryChartWholeLog)->Unit(benchmark::kMillisecond);

// The least the chart must do: read the exercise's move rows of the log, oldest first.
void BM_BaselineSelectMoveRows(benchmark::State& state) {
    const std::string path = chartScene().pathDb();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    size_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT ex,dt,movenum,supset,supsetopt,color,orm,ormact,ttlwgt,minwgt,"
                           "maxwgt,ttlrep,minrep,maxrep,ttldst,mindst,maxdst,ttltm,mintm,maxtm,"
                           "tmstart,tmend,ttlcal,caltype,flags,hravg,hrmax,angle,dstunit,wgtunit "
                           "FROM exlog WHERE ex=? AND dt>=? AND dt<? ORDER BY dt",
                           -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, kChartedEx);
        sqlite3_bind_double(statement, 2, 0);
        sqlite3_bind_double(statement, 3, toDbTime(kNow));
        rows = 0;
        double sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < 30; ++c) sum += sqlite3_column_double(statement, c);
            ++rows;
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BaselineSelectMoveRows)->Unit(benchmark::kMillisecond);

}  // namespace
