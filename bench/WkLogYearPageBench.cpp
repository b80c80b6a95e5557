// The page of every session of one year, as the workout log's e-mail from the device builds it,
// must cost at most ten times reading the same year's session, move and set rows with plain
// SQLite. The year holds about 208 sessions of eight weights moves of four sets, each handed to
// the renderer by its date alone, so that each is read again. Both run in the same process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WsUtils.h"
#include "MyApp/MyApp.h"
#include "bench/TenYearApp.h"

namespace {

// A year in the middle of the file's ten.
constexpr int kPageYear = 2028;

// The application on a copy of the ten-year file.
TenYearApp& yearPageScene() {
    static TenYearApp scene("yearpagebench");
    return scene;
}

void BM_WkLogYearPageForMail(benchmark::State& state) {
    MyApp& app = yearPageScene().app();
    size_t bytes = 0, sessions = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<ELDay>> days;
        for (const fnd::AbsTime key : app.kv()->log().exlogELMoveDatesForYear(kPageYear)) {
            auto day = std::make_shared<ELDay>();
            day->date = key;
            days.push_back(std::move(day));
        }
        std::string html;
        html.reserve(10240);
        app.screenContext().open.history.makeWkDayLogHtml(html, false, false, 2, 1, days, 2, true,
                                                          false);
        bytes = html.size();
        sessions = days.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["sessions"] = static_cast<double>(sessions);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WkLogYearPageForMail)->Unit(benchmark::kMillisecond);

struct PlainSessionRow {
    double dt = 0, tmstart = 0, tmend = 0, ttlcal = 0;
    int ttltm = 0;
    std::string title;
};
struct PlainMoveRow {
    double dt = 0, orm = 0, ttlwgt = 0, maxwgt = 0;
    int movenum = 0, ex = 0, ttlrep = 0;
};
struct PlainSetRow {
    double dt = 0, reps = 0, weight = 0;
    int movenum = 0, setnum = 0, rest = 0;
};

// The least the page must read: the year's session, move and set rows, by three SELECTs.
void BM_BaselineSelectYearRows(benchmark::State& state) {
    const std::string path = yearPageScene().pathDb();
    const auto year = WsUtils::boundariesOfYear(kPageYear);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    size_t rows = 0;
    const auto select = [db, &year](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        sqlite3_bind_double(statement, 1, toDbTime(year.start));
        sqlite3_bind_double(statement, 2, toDbTime(year.end));
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    };
    for (auto _ : state) {
        std::vector<PlainSessionRow> sessions;
        std::vector<PlainMoveRow> moves;
        std::vector<PlainSetRow> sets;
        select(
            "SELECT dt,title,tmstart,tmend,ttltm,ttlcal FROM wklog WHERE dt>=? AND dt<? "
            "ORDER BY dt",
            [&sessions](sqlite3_stmt* s) {
                const auto* title = sqlite3_column_text(s, 1);
                sessions.push_back({sqlite3_column_double(s, 0), sqlite3_column_double(s, 2),
                                    sqlite3_column_double(s, 3), sqlite3_column_double(s, 5),
                                    sqlite3_column_int(s, 4),
                                    title ? reinterpret_cast<const char*>(title) : ""});
            });
        select(
            "SELECT dt,movenum,ex,orm,ttlwgt,maxwgt,ttlrep FROM exlog WHERE dt>=? AND dt<? "
            "ORDER BY dt,movenum",
            [&moves](sqlite3_stmt* s) {
                moves.push_back({sqlite3_column_double(s, 0), sqlite3_column_double(s, 3),
                                 sqlite3_column_double(s, 4), sqlite3_column_double(s, 5),
                                 sqlite3_column_int(s, 1), sqlite3_column_int(s, 2),
                                 sqlite3_column_int(s, 6)});
            });
        select(
            "SELECT dt,movenum,setnum,reps,weight,rest FROM exlogset WHERE dt>=? AND dt<? "
            "ORDER BY dt,movenum,setnum",
            [&sets](sqlite3_stmt* s) {
                sets.push_back({sqlite3_column_double(s, 0), sqlite3_column_double(s, 3),
                                sqlite3_column_double(s, 4), sqlite3_column_int(s, 1),
                                sqlite3_column_int(s, 2), sqlite3_column_int(s, 5)});
            });
        rows = sessions.size() + moves.size() + sets.size();
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BaselineSelectYearRows)->Unit(benchmark::kMillisecond);

}  // namespace
