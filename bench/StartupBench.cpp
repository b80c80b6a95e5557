// Start-up must show the home screen within 150 ms: from making and launching the application
// object on a documents folder to the first picture of its window with the home screen, on the
// real clock and run loop, as the program does it. Once on a fresh documents folder (user file
// 0 is made from the template and upgraded just after launch, as on the first start) and once
// on a folder holding ten years of training. The baseline draws a blank window of the same size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "Classes/data/KVFileInfo.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/MemorySecretStore.h"
#include "Platform/foundation/SystemRunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "bench/TenYearFile.h"

namespace {

namespace fs = std::filesystem;

// A documents folder of its own for each launch, removed afterwards.
class Documents {
  public:
    Documents() {
        static int serial = 0;
        path_ = fs::temp_directory_path() /
                ("kv_startup_bench_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Documents() { fs::remove_all(path_); }
    Documents(const Documents&) = delete;
    Documents& operator=(const Documents&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// What the program's main() sets before it makes the application object.
void setUpAsTheProgram() {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    ui::LayoutLoader::setFolder(std::string(KV_BUNDLE_DIR) + "/layouts");
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
}

// However loaded the machine, a start that has not drawn its home screen by then has failed.
constexpr double kStartBound = 60;

// The class of the window's root screen (as the compiler names it), for the message of a start
// that never ended.
std::string rootName(const MyApp& app) {
    const ui::ViewController* root = app.window()->rootViewController();
    return root ? typeid(*root).name() : "no screen";
}

// The seconds from the start to the drawn picture, or why there is none.
struct Launch {
    double seconds = -1;
    std::string failure;
};

// Makes and launches the application on `documents` and runs the loop until the window shows
// the navigation stack and the loop is idle, then draws the window; fails when that has not
// happened within kStartBound seconds.
Launch launchToFirstFrame(const fs::path& documents) {
    fnd::MemorySecretStore secrets;
    auto& loop = fnd::SystemRunLoop::shared();
    auto& application = ui::Application::shared();
    Launch launch;
    const auto start = std::chrono::steady_clock::now();
    {
        MyApp app({.pathDbRoot = documents, .pathRes = KV_BUNDLE_DIR, .secrets = &secrets});
        application.setDelegate(&app);
        application.launch();
        if (app.failed()) {
            launch.failure = "start-up could not open the user file";
        } else {
            std::shared_ptr<gfx::Image> frame;
            std::function<void()> drawWhenShown = [&] {
                if (app.window()->rootViewController() != app.navController()) {
                    loop.performWhenIdle(drawWhenShown);
                    return;
                }
                frame = ui::snapshot(*app.window(), 1);
                loop.stop();
            };
            loop.performWhenIdle(drawWhenShown);
            // Dropped with the token once the loop has ended either way.
            auto bound = std::make_shared<int>(0);
            loop.performAfter(
                kStartBound,
                [&] {
                    launch.failure = "start-up drew no home screen within " +
                                     std::to_string(static_cast<int>(kStartBound)) +
                                     " s; the window shows " + rootName(app);
                    loop.stop();
                },
                bound);
            loop.run();
            bound.reset();
            benchmark::DoNotOptimize(frame);
            if (frame)
                launch.seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        application.terminate();
        application.setDelegate(nullptr);
    }
    application.reset();
    return launch;
}

// The program runs on the system's clock and loop. A scene of an earlier benchmark keeps its
// manual ones installed for the rest of the run, where the start's work would wait forever.
class ProgramClockAndLoop {
  public:
    ProgramClockAndLoop() : clock_(fnd::clock()), loop_(fnd::mainLoop()) {
        fnd::setClock(nullptr);
        fnd::setMainLoop(nullptr);
    }
    ~ProgramClockAndLoop() {
        fnd::setMainLoop(&loop_);
        fnd::setClock(&clock_);
    }
    ProgramClockAndLoop(const ProgramClockAndLoop&) = delete;
    ProgramClockAndLoop& operator=(const ProgramClockAndLoop&) = delete;

  private:
    fnd::Clock& clock_;
    fnd::RunLoop& loop_;
};

void runLaunches(benchmark::State& state, const std::function<void(const fs::path&)>& prepare) {
    setUpAsTheProgram();
    const ProgramClockAndLoop program;
    for (auto _ : state) {
        Documents documents;
        prepare(documents.path());
        const Launch launch = launchToFirstFrame(documents.path());
        if (launch.seconds < 0) {
            state.SkipWithError(launch.failure.c_str());
            break;
        }
        state.SetIterationTime(launch.seconds);
    }
}

void BM_StartupFreshDocuments(benchmark::State& state) {
    runLaunches(state, [](const fs::path&) {});
}
BENCHMARK(BM_StartupFreshDocuments)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartupTenYearFile(benchmark::State& state) {
    const std::string source = TenYearFile::shared().file()->pathDb();
    runLaunches(state, [&source](const fs::path& documents) {
        const KVFileInfo file(0, documents.string());
        file.checkOrMakePaths();
        fs::copy_file(source, file.pathDb());
    });
}
BENCHMARK(BM_StartupTenYearFile)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartupBaselineBlankWindow(benchmark::State& state) {
    setUpAsTheProgram();
    for (auto _ : state) {
        ui::Window window(ui::Device::screenBounds());
        benchmark::DoNotOptimize(ui::snapshot(window, 1));
    }
}
BENCHMARK(BM_StartupBaselineBlankWindow)->Unit(benchmark::kMillisecond);

}  // namespace
