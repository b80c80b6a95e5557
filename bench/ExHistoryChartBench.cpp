// Opening an exercise's history chart over the whole log must cost at most four times reading the
// same move rows with plain SQLite. The exercise is logged in every session of ten years of
// training (about 2,080 moves): the chart reads them, merges each session's moves and builds its
// points. Both run in the same process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/history/ExLogChartLogic.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/MemorySecretStore.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/LayoutLoader.h"
#include "bench/TenYearFile.h"

namespace {

namespace fs = std::filesystem;

// The exercise of every session's first move.
constexpr int kChartedEx = 3;
// A day in 2036, after the ten years of the file.
constexpr double kNow = 1100000000;

// The application on a copy of the ten-year file, its clock after the last session.
class ChartScene {
  public:
    static ChartScene& shared() {
        static ChartScene scene;
        return scene;
    }
    MyApp& app() { return *app_; }
    const std::string& pathDb() const { return pathDb_; }

  private:
    ChartScene()
        : clock_(kNow),
          loop_(clock_),
          docs_(fs::temp_directory_path() / ("kv_chartbench_" + std::to_string(::getpid()))) {
        fs::remove_all(docs_);
        fs::create_directories(docs_);
        const KVFileInfo file(0, docs_.string());
        file.checkOrMakePaths();
        fs::copy_file(TenYearFile::shared().file()->pathDb(), file.pathDb());
        pathDb_ = file.pathDb();
        fnd::setClock(&clock_);
        fnd::setMainLoop(&loop_);
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        ui::LayoutLoader::setFolder(std::string(KV_BUNDLE_DIR) + "/layouts");
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        app_ = std::make_unique<MyApp>(
            MyApp::Config{.pathDbRoot = docs_, .pathRes = KV_BUNDLE_DIR, .secrets = &secrets_});
        ui::Application::shared().setDelegate(app_.get());
        ui::Application::shared().launch();
        loop_.advance(0.1);
        app_->state().exercise = app_->kv()->exByIdn(kChartedEx, true);
        app_->state().lastExHistoryStatsType = 4;
    }
    ~ChartScene() {
        ui::Application::shared().terminate();
        ui::Application::shared().setDelegate(nullptr);
        app_.reset();
        ui::Application::shared().reset();
        fnd::setMainLoop(nullptr);
        fnd::setClock(nullptr);
        fs::remove_all(docs_);
    }

    fnd::ManualClock clock_;
    fnd::ManualRunLoop loop_;
    fnd::MemorySecretStore secrets_;
    fs::path docs_;
    std::string pathDb_;
    std::unique_ptr<MyApp> app_;
};

void BM_ExHistoryChartWholeLog(benchmark::State& state) {
    MyApp& app = ChartScene::shared().app();
    size_t points = 0;
    for (auto _ : state) {
        app.state().lastExHistoryChartPeriod = 0;
        ExLogChartLogic chart(app.screenContext());
        chart.loadIfNeeded();
        points = chart.build(true).points->size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ExHistoryChartWholeLog)->Unit(benchmark::kMillisecond);

// The least the chart must do: read the exercise's move rows of the log, oldest first.
void BM_BaselineSelectMoveRows(benchmark::State& state) {
    const std::string path = ChartScene::shared().pathDb();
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
