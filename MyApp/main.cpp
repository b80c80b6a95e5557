#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "MyApp/MyAppInbox.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/bluetooth/StrapFeed.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSecretStore.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/foundation/SignalStop.h"
#include "Platform/foundation/SystemRunLoop.h"
#include "Platform/health/HealthFeed.h"
#include "Platform/health/HealthStore.h"
#include "Platform/location/LocationFeed.h"
#include "Platform/location/SimulatedLocationService.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/CameraFeed.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "Platform/watch/SimulatedWatch.h"
#include "Platform/watch/WatchFeed.h"

namespace {

std::filesystem::path userDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "kvtrainer";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "kvtrainer";
    return std::filesystem::current_path() / "kvtrainer-data";
}

// Seconds the start's snapshot waits when the display is on: a page opened at once asks for
// the first window meanwhile.
constexpr double kSnapshotAfterDisplay = 1;

// The port of the display when --display names none.
constexpr int kDefaultDisplayPort = 8765;

// "--display" or "--display=PORT": the port, or nullopt when the argument is not that flag or
// its port is no number from 0 to 65535 (0: any free port).
std::optional<int> displayPort(const std::string& arg) {
    if (arg == "--display") return kDefaultDisplayPort;
    const std::string prefix = "--display=";
    if (arg.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string digits = arg.substr(prefix.size());
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int port = std::stoi(digits);
    return port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

// "--device NAME" or "--device=NAME" (moving `i` past the name): the device, or nullptr.
const ui::DeviceProfile::Named* deviceOption(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    if (arg.rfind("--device=", 0) == 0) return ui::DeviceProfile::find(arg.substr(9));
    if (arg == "--device" && i + 1 < argc) return ui::DeviceProfile::find(argv[++i]);
    return nullptr;
}

// "--open PATH" or "--open=PATH" (moving `i` past the path): the path, or nullopt.
std::optional<std::filesystem::path> openOption(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    if (arg.rfind("--open=", 0) == 0 && arg.size() > 7) return arg.substr(7);
    if (arg == "--open" && i + 1 < argc) return std::filesystem::path(argv[++i]);
    return std::nullopt;
}

// "--hr-strap FILE" or "--hr-strap=FILE" (moving `i` past the path): the path, or nullopt.
std::optional<std::filesystem::path> strapOption(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    if (arg.rfind("--hr-strap=", 0) == 0 && arg.size() > 11) return arg.substr(11);
    if (arg == "--hr-strap" && i + 1 < argc) return std::filesystem::path(argv[++i]);
    return std::nullopt;
}

// "--gps-track FILE" or "--gps-track=FILE" (moving `i` past the path): the path, or nullopt.
std::optional<std::filesystem::path> gpsTrackOption(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    if (arg.rfind("--gps-track=", 0) == 0 && arg.size() > 12) return arg.substr(12);
    if (arg == "--gps-track" && i + 1 < argc) return std::filesystem::path(argv[++i]);
    return std::nullopt;
}

// "--health FILE" or "--health=FILE" (moving `i` past the path): the path, or nullopt.
std::optional<std::filesystem::path> healthOption(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    if (arg.rfind("--health=", 0) == 0 && arg.size() > 9) return arg.substr(9);
    if (arg == "--health" && i + 1 < argc) return std::filesystem::path(argv[++i]);
    return std::nullopt;
}

// The program's own source in the health store.
constexpr const char* kHealthSource = "local.kvtrainer";

// "--watch FILE" or "--watch=FILE" (moving `i` past the path): the path, or nullopt.
std::optional<std::filesystem::path> watchOption(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    if (arg.rfind("--watch=", 0) == 0 && arg.size() > 8) return arg.substr(8);
    if (arg == "--watch" && i + 1 < argc) return std::filesystem::path(argv[++i]);
    return std::nullopt;
}

// "--camera FILE" or "--camera=FILE" (moving `i` past the path): the path, or nullopt.
std::optional<std::filesystem::path> cameraOption(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    if (arg.rfind("--camera=", 0) == 0 && arg.size() > 9) return arg.substr(9);
    if (arg == "--camera" && i + 1 < argc) return std::filesystem::path(argv[++i]);
    return std::nullopt;
}

// Loads the files into the named feed, as the display's Devices panel does; false (after saying
// why) when a file cannot be read, is larger than a device file may be, or is refused.
bool feedFiles(const char* feed, const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) {
        auto read = fnd::DeviceFile::read(file);
        if (!read.bytes) {
            std::cerr << "kvtrainer: " << read.refusal << "\n";
            return false;
        }
        const nlohmann::json request = {{"feed", feed},
                                        {"action", "load"},
                                        {"name", file.filename().string()},
                                        {"text", std::move(*read.bytes)}};
        if (auto refused = fnd::DeviceFeeds::shared().apply(request)) {
            std::cerr << "kvtrainer: " << *refused << "\n";
            return false;
        }
    }
    return true;
}

void printUsage() {
    std::cerr << "usage: kvtrainer [--snapshot-and-exit] [--display[=PORT]] [--settings=FILE] "
                 "[--device NAME] [--open FILE]... [--hr-strap FILE]... [--gps-track FILE] "
                 "[--watch FILE] [--camera FILE] [--health FILE]\n"
                 "devices:\n";
    for (const auto& d : ui::DeviceProfile::named())
        std::cerr << "  " << d.name << "  " << d.description << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool snapshotAndExit = false;
    std::optional<int> port;
    std::filesystem::path settingsFile = KVServiceSettings::defaultFile();
    const ui::DeviceProfile::Named* device = ui::DeviceProfile::find("phone-375x667");
    std::vector<std::filesystem::path> received;
    std::vector<std::filesystem::path> straps;
    std::vector<std::filesystem::path> gpsTracks;
    std::optional<std::filesystem::path> healthFile;
    std::vector<std::filesystem::path> watchScripts;
    std::optional<std::filesystem::path> cameraPicture;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--snapshot-and-exit") == 0) {
            snapshotAndExit = true;
        } else if (auto p = displayPort(argv[i])) {
            port = p;
        } else if (auto file = KVServiceSettings::fileArgument(argv[i])) {
            settingsFile = *file;
        } else if (std::strncmp(argv[i], "--open", 6) == 0) {
            auto file = openOption(argc, argv, i);
            if (!file) {
                printUsage();
                return 2;
            }
            received.push_back(*file);
        } else if (std::strncmp(argv[i], "--hr-strap", 10) == 0) {
            auto strap = strapOption(argc, argv, i);
            if (!strap) {
                printUsage();
                return 2;
            }
            straps.push_back(*strap);
        } else if (std::strncmp(argv[i], "--gps-track", 11) == 0) {
            auto track = gpsTrackOption(argc, argv, i);
            if (!track) {
                printUsage();
                return 2;
            }
            gpsTracks.push_back(*track);
        } else if (std::strncmp(argv[i], "--watch", 7) == 0) {
            auto script = watchOption(argc, argv, i);
            if (!script) {
                printUsage();
                return 2;
            }
            watchScripts.push_back(*script);
        } else if (std::strncmp(argv[i], "--camera", 8) == 0) {
            if (!(cameraPicture = cameraOption(argc, argv, i))) {
                printUsage();
                return 2;
            }
        } else if (std::strncmp(argv[i], "--health", 8) == 0) {
            if (!(healthFile = healthOption(argc, argv, i))) {
                printUsage();
                return 2;
            }
        } else if (std::strncmp(argv[i], "--device", 8) == 0) {
            if (!(device = deviceOption(argc, argv, i))) {
                printUsage();
                return 2;
            }
        } else {
            printUsage();
            return 2;
        }
    }

    KVServiceSettings::load(settingsFile);
    const std::filesystem::path bundle = KV_BUNDLE_DIR;
    const auto dataDir = userDataDir();
    const auto documents = dataDir / "Documents";
    fnd::Bundle::main().setResourcePath(bundle);
    ui::LayoutLoader::setFolder((bundle / "layouts").string());
    ui::Device::setProfile(device->make());
    fnd::DocumentsFolder::set(documents);
    if (!fnd::DocumentsFolder::makePrivate(documents))
        std::cerr << "kvtrainer: " << documents.string() << " is not kept to its owner alone\n";
    fnd::FileSecretStore secrets(dataDir / "secrets");
    fnd::SecretStore::setCurrent(&secrets);

    // The stand-in hardware: the Bluetooth radio with the straps in its range, the location
    // service walking a GPX track once updates start, and the watch playing its script.
    auto hrFeed = std::make_shared<bt::StrapFeed>(bt::radio(), fnd::mainLoop());
    fnd::DeviceFeeds::shared().add(bt::StrapFeed::kName, hrFeed);
    auto locationFeed = std::make_shared<loc::LocationFeed>(loc::locationService());
    fnd::DeviceFeeds::shared().add(loc::LocationFeed::kName, locationFeed);
    fnd::DeviceFeeds::shared().add(watch::WatchFeed::kName,
                                   std::make_shared<watch::WatchFeed>(watch::simulatedWatch()));
    // The camera takes the picture it is given (none: the device has no camera).
    fnd::DeviceFeeds::shared().add(ui::CameraFeed::kName, std::make_shared<ui::CameraFeed>());
    // The health store, on a device that keeps one: other sources' samples from the --health
    // file, the program's own objects in "HealthStore.json".
    std::optional<health::HealthStore> healthStore;
    if (ui::Device::profile().hasHealthData) {
        fnd::FileSystem::createFolders(documents);
        healthStore.emplace(documents / "HealthStore.json", kHealthSource);
        fnd::DeviceFeeds::shared().add(health::HealthFeed::kName,
                                       std::make_shared<health::HealthFeed>(*healthStore));
    }
    struct FeedsOff {
        ~FeedsOff() {
            fnd::DeviceFeeds::shared().remove(bt::StrapFeed::kName);
            fnd::DeviceFeeds::shared().remove(loc::LocationFeed::kName);
            fnd::DeviceFeeds::shared().remove(watch::WatchFeed::kName);
            fnd::DeviceFeeds::shared().remove(ui::CameraFeed::kName);
            fnd::DeviceFeeds::shared().remove(health::HealthFeed::kName);
        }
    } feedsOff;
    if (healthFile && !healthStore) {
        std::cerr << "kvtrainer: " << device->name
                  << " keeps no health store; --health is ignored\n";
    } else if (healthFile) {
        if (auto refused = fnd::DeviceFeeds::shared().apply(
                {{"feed", health::HealthFeed::kName},
                 {"action", "file"},
                 {"path", std::filesystem::absolute(*healthFile).string()}})) {
            std::cerr << "kvtrainer: " << *refused << "\n";
            fnd::SecretStore::setCurrent(nullptr);
            return 2;
        }
    }
    std::optional<std::string> cameraRefused;
    if (cameraPicture)
        cameraRefused = fnd::DeviceFeeds::shared().apply({{"feed", ui::CameraFeed::kName},
                                                          {"action", "load"},
                                                          {"path", cameraPicture->string()}});
    if (cameraRefused) std::cerr << "kvtrainer: " << *cameraRefused << "\n";
    if (cameraRefused || !feedFiles(bt::StrapFeed::kName, straps) ||
        !feedFiles(loc::LocationFeed::kName, gpsTracks) ||
        !feedFiles(watch::WatchFeed::kName, watchScripts)) {
        fnd::SecretStore::setCurrent(nullptr);
        return 2;
    }

    // Files handed over arrive in "Inbox", as the phone delivers received files: the first
    // opens the program, the others wait their turn there.
    std::optional<std::string> url;
    if (const auto kept = MyAppInbox(documents).keepAll(received); !kept.kept()) {
        std::cerr << "kvtrainer: " << kept.file.string() << " could not be received: " << kept.error
                  << "\n";
        fnd::SecretStore::setCurrent(nullptr);
        return 2;
    } else if (!kept.file.empty()) {
        url = MyApp::fileUrlForPath(kept.file);
    }

    int status = 0;
    // The start's picture of the window, written on a thread of its own once it is drawn; the
    // program waits for it last, after the preferences are saved.
    std::future<bool> snapshotWritten;
    {
        MyApp app({.pathDbRoot = documents,
                   .pathRes = bundle,
                   .secrets = &secrets,
                   .healthStore = healthStore ? &*healthStore : nullptr});
        auto& application = ui::Application::shared();
        application.setDelegate(&app);
        application.launch(url);
        if (app.failed()) {
            std::cerr << "kvtrainer: the user file could not be opened; see the log above\n";
            status = 1;
        } else if (ui::Display display; port && !display.start(*port, bundle / "display")) {
            std::cerr << "kvtrainer: the display could not listen on 127.0.0.1:" << *port << "\n";
            status = 1;
            application.terminate();
        } else {
            auto& loop = fnd::SystemRunLoop::shared();
            if (port) std::cout << "kvtrainer: display at " << display.address() << std::endl;
            // The picture shows the first screen: once start-up has put the navigation stack
            // into the window (a new or older user file is upgraded first, just after launch)
            // and the loop has nothing left to do. A device held otherwise is turned first. It
            // is drawn at the idle turn after: the display publishes the first screen before;
            // with a display it waits a second more, so that it costs the first page nothing.
            const auto writeSnapshot = [&] {
                const auto png = documents / "kvtrainer-window.png";
                snapshotWritten = ui::writeSnapshotPngAsync(*app.window(), png, 1, [png] {
                    std::cout << "kvtrainer: window snapshot written to " + png.string() + "\n";
                });
                if (snapshotAndExit) loop.stop();
            };
            std::function<void()> snapshotWhenShown = [&] {
                if (app.window()->rootViewController() != app.navController()) {
                    loop.performWhenIdle(snapshotWhenShown);
                    return;
                }
                if (device->orientation != ui::InterfaceOrientation::Portrait)
                    application.rotate(device->orientation);
                if (port && !snapshotAndExit)
                    loop.performAfter(kSnapshotAfterDisplay, writeSnapshot);
                else
                    loop.performWhenIdle(writeSnapshot);
            };
            loop.performWhenIdle(snapshotWhenShown);
            const fnd::SignalStop stopOnSignals(loop);
            std::cout << "kvtrainer: running with documents in " << documents.string()
                      << " (Ctrl-C to stop)\n";
            loop.run();
            display.stop();
            application.terminate();
        }
        application.setDelegate(nullptr);
    }
    fnd::SecretStore::setCurrent(nullptr);
    return status;
}
