// The routine screen measures every move row from its content. Measuring all rows of a routine
// of 8 days with 15 moves each (planned sets shown) and laying out the visible cells must cost
// less than three times reading the same routine with its days, moves and sets (`wkByIdn`),
// measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WkDetailsTableSource.h"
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
#include "Platform/ui/TableView.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRowsBenchDays = 8;
constexpr int kRowsBenchMoves = 15;

// The application on a manual clock and run loop with one routine of the user's own, current
// and shown by a routine screen whose view is loaded.
class RoutineRowsScene {
  public:
    // The scene is built by the first call, which both benchmarks make before their timing loop,
    // so the cost of launching and storing the routine is never measured. Being a static, it lasts
    // until the process exits, and its clock and run loop stay installed until then.
    static RoutineRowsScene& shared() {
        static RoutineRowsScene scene;
        return scene;
    }
    KVModel& kv() { return *app_->kv(); }
    int idn() const { return idn_; }
    WkDetailsController& screen() { return *screen_; }

  private:
    RoutineRowsScene()
        : clock_(800000000),
          loop_(clock_),
          docs_(fs::temp_directory_path() / ("kv_rowsbench_" + std::to_string(::getpid()))) {
        // The process id keeps concurrent runs apart; clearing the folder drops what an earlier
        // process with the same id may have left.
        fs::remove_all(docs_);
        fs::create_directories(docs_);
        // Both are installed before MyApp is made, so that its construction and launch already
        // find the manual clock and loop.
        fnd::setClock(&clock_);
        fnd::setMainLoop(&loop_);
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        ui::LayoutLoader::setFolder(std::string(KV_BUNDLE_DIR) + "/layouts");
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        app_ = std::make_unique<MyApp>(
            MyApp::Config{.pathDbRoot = docs_, .pathRes = KV_BUNDLE_DIR, .secrets = &secrets_});
        ui::Application::shared().setDelegate(app_.get());
        ui::Application::shared().launch();
        // A manual loop runs nothing by itself: work the launch has queued waits until the loop is
        // advanced here.
        loop_.advance(0.1);

        auto wk = std::make_shared<Workout>();
        wk->name = "Eight days";
        wk->split = 8;
        wk->perfSchedType = 1;
        for (int d = 0; d < kRowsBenchDays; ++d) {
            auto day = std::make_shared<CDay>(wk.get());
            day->title = "Day " + std::to_string(d + 1);
            day->moves.emplace();
            for (int m = 0; m < kRowsBenchMoves; ++m) {
                // The exercise numbers run from 1 to 15 and repeat in each day, so the eight days
                // hold 120 moves over the same 15 exercises.
                auto move = day->addNewMoveWithExercise(kv().exercises().exByIdn(m + 1, false));
                move->num = m + 1;
                move->descr = "Slow on the way down";
                move->sets.emplace();
                // Three sets a move, with weights 40, 45 and 50, give 8 * 15 * 3 = 360 sets for
                // the baseline to read.
                for (int s = 0; s < 3; ++s) {
                    auto set = std::make_shared<WSet>();
                    set->reps = 10;
                    set->weight = 40 + 5 * s;
                    set->rest = 90;
                    move->sets->push_back(set);
                }
            }
            wk->days.push_back(day);
        }
        kv().routines().wkTmpBegin(*wk);
        kv().routines().wkTmpCommit(*wk);
        // Taken after the commit, from the same object that was stored; the baseline later reads
        // the routine by this number.
        idn_ = wk->idn;
        // The controller below is given the screen context but no routine number, so the routine
        // has to be loaded before it is made.
        app_->routinesOpeners().loadWorkoutIfNeeded(idn_);
        screen_ = std::make_shared<WkDetailsController>(app_->screenContext(), false, 0, 0, false);
        screen_->view();
        // The height of the frame decides how many cells are visible, and with that how much the
        // layout part costs.
        screen_->table()->setFrame({0, 0, 375, 603});
    }
    // The screen goes before the application whose context it was given, and the delegate is
    // cleared before the object it points to is destroyed. The loop and clock are uninstalled
    // while the members behind them still exist.
    ~RoutineRowsScene() {
        screen_.reset();
        ui::Application::shared().terminate();
        ui::Application::shared().setDelegate(nullptr);
        app_.reset();
        ui::Application::shared().reset();
        fnd::setMainLoop(nullptr);
        fnd::setClock(nullptr);
        fs::remove_all(docs_);
    }

    // Declaration order matters: loop_ is constructed from clock_, and app_ is given a pointer to
    // secrets_, so each must be declared after what it uses and is destroyed before it.
    fnd::ManualClock clock_;
    fnd::ManualRunLoop loop_;
    fnd::MemorySecretStore secrets_;
    fs::path docs_;
    std::unique_ptr<MyApp> app_;
    std::shared_ptr<WkDetailsController> screen_;
    int idn_ = 0;
};

void BM_RoutineRowHeightsAndVisibleCells(benchmark::State& state) {
    auto& scene = RoutineRowsScene::shared();
    WkDetailsController& screen = scene.screen();
    WkDetailsTableSource& rowsSource = screen.tableSource();
    ui::TableView& table = *screen.table();
    int rows = 0;
    double layoutMs = 0;
    for (auto _ : state) {
        // Starts again in each iteration, so the counter reports the rows of one pass and not
        // their sum over the run.
        rows = 0;
        double total = 0;
        // Asks the source directly instead of through the table, so rows outside the visible part
        // are measured too. A row without a height of its own adds 0 but is still counted.
        for (int s = 0; s < rowsSource.numberOfSections(table); ++s)
            for (int r = 0; r < rowsSource.numberOfRows(table, s); ++r, ++rows)
                total += rowsSource.heightForRow(table, {s, r}).value_or(0);
        benchmark::DoNotOptimize(total);
        auto t0 = std::chrono::steady_clock::now();
        table.reloadData();
        table.layoutIfNeeded();
        // This time is also part of the benchmark's own figure; it is summed separately to show
        // the layout's share. With 100 iterations of 2 ms each, the sum of 200 is reported as 2.
        layoutMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
    }
    state.counters["rows"] = rows;
    state.counters["layoutMs"] = layoutMs / state.iterations();
}
BENCHMARK(BM_RoutineRowHeightsAndVisibleCells)->Unit(benchmark::kMillisecond);

void BM_RoutineRowsBaselineWkByIdn(benchmark::State& state) {
    auto& scene = RoutineRowsScene::shared();
    for (auto _ : state) benchmark::DoNotOptimize(scene.kv().routines().wkByIdn(scene.idn()));
}
BENCHMARK(BM_RoutineRowsBaselineWkByIdn)->Unit(benchmark::kMillisecond);

}  // namespace
