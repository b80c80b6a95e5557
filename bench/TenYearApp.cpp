/*
 * Launches the application on a private copy of the shared ten-year database and takes it down
 * again. The constructor prepares the folder, points the process-wide clock, main loop, bundle and
 * device at its own values, and only then launches. A second live instance would replace the first
 * one's clock and loop.
 */
#include "bench/TenYearApp.h"

#include <unistd.h>

#include "Classes/data/KVFileInfo.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/LayoutLoader.h"
#include "bench/TenYearFile.h"

namespace fs = std::filesystem;

TenYearApp::TenYearApp(const std::string& name, const ui::DeviceProfile& device)
    : clock_(kNow),
      loop_(clock_),
      docs_(fs::temp_directory_path() / ("kv_" + name + "_" + std::to_string(::getpid()))) {
    // copy_file throws when its target exists, so a leftover folder has to go first.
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
    ui::Device::setProfile(device);
    app_ = std::make_unique<MyApp>(
        MyApp::Config{.pathDbRoot = docs_, .pathRes = KV_BUNDLE_DIR, .secrets = &secrets_});
    ui::Application::shared().setDelegate(app_.get());
    ui::Application::shared().launch();
    loop_.advance(0.1);
}

TenYearApp::~TenYearApp() {
    ui::Application::shared().terminate();
    ui::Application::shared().setDelegate(nullptr);
    // The application is destroyed while the manual loop and clock are still installed.
    app_.reset();
    ui::Application::shared().reset();
    fnd::setMainLoop(nullptr);
    fnd::setClock(nullptr);
    fs::remove_all(docs_);
}
