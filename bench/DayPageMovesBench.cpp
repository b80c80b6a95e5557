// A session's day page and the statistics report over it grow in proportion to its moves: a
// received file's session of 10,000 moves costs about ten times one of 1,000, not a hundred.
// The sessions are two of the ten-year file, given 1,000 and 10,000 more moves in supersets of
// three, one set each; the day page is built as the history shows it, the statistics report
// at its own level of detail.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "MyApp/MyApp.h"
#include "bench/TenYearApp.h"

namespace {

// The dates of the two sessions: the file's last two, with `moves` moves added to each.
struct ManyMovesScene {
    TenYearApp scene{"daypagemovesbench"};
    double small = 0, large = 0;

    ManyMovesScene() {
        KVModel& kv = *scene.app().kv();
        const auto dates = kv.log().exlogELDatesFromDate(0, TenYearApp::kNow);
        large = dates.at(dates.size() - 1);
        small = dates.at(dates.size() - 2);
        addMoves(kv, small, 1000);
        addMoves(kv, large, 10000);
    }

    static void addMoves(KVModel& kv, double date, int count) {
        const std::string dt = std::to_string(toDbTime(date));
        const std::string first = "(SELECT max(movenum) + 1 FROM exlog WHERE dt = " + dt + ")";
        kv.sqlExecScript(
            "CREATE TEMP TABLE n AS WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
            "FROM c WHERE i < " +
            std::to_string(count - 1) + ") SELECT i FROM c;\n" +
            "INSERT INTO exlogset (dt, movenum, setnum, reps, weight) SELECT " + dt + ", " + first +
            " + i, 1, 10, 50 FROM n;\n" +
            "INSERT INTO exlog (dt, movenum, supset, ex, ttlwgt, maxwgt, ttlrep, wgtunit) "
            "SELECT " +
            dt + ", " + first +
            " + i, 1000 + i / 3, (SELECT ex FROM exlog LIMIT 1), 500, 50, "
            "10, 1 FROM n;\nDROP TABLE n;");
    }
};

ManyMovesScene& manyMoves() {
    static ManyMovesScene scene;
    return scene;
}

// Arguments: 0 for the session of 1,000 moves, 1 for the one of 10,000; the level of detail
// (2 the history's day page, 10 the statistics report).
void BM_DayPageOfManyMoves(benchmark::State& state) {
    auto& s = manyMoves();
    MyApp& app = s.scene.app();
    auto day = std::make_shared<ELDay>();
    day->date = state.range(0) == 0 ? s.small : s.large;
    const std::vector<std::shared_ptr<ELDay>> days{day};
    size_t bytes = 0;
    for (auto _ : state) {
        std::string html;
        app.screenContext().open.history.makeWkDayLogHtml(
            html, true, true, 0, 1, days, static_cast<int>(state.range(1)), true, false);
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DayPageOfManyMoves)
    ->ArgsProduct({{0, 1}, {2, 10}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
