#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Classes/context/ExlibState.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/services/KVWebCenter.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/timers/KVTimerCenter.h"
#include "MyApp/MyApp.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/MemorySecretStore.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/CompleteProfile.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/SensorStoresCheck.h"
#include "tests/support/screens/TimerSlotsCheck.h"

// An application object on a manual clock and run loop, with its documents in a fresh folder
// and a Bluetooth radio of its own.
class MyAppTest : public ::testing::Test {
  protected:
    MyAppTest() : clock(800000000), loop(clock), hostLocale(fnd::Locale::current()) {
        bt::setRadio(&radio);
        fnd::setClock(&clock);
        fnd::setMainLoop(&loop);
        gfx::setTextMeasurer(&measurer);
        ui::Application::shared().reset();
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        ui::LayoutLoader::setFolder(std::string(KV_BUNDLE_DIR) + "/layouts");
    }
    ~MyAppTest() override {
        // Whatever the test did, the log, the timer slots and the sensor stores it leaves hold
        // together.
        if (app) kvtest::expectTimerSlotsHold(app->prefsRef().timerInfo);
        if (app && app->kv() && logInvariantsWaived.empty())
            for (const auto& broken : kvtest::LogInvariants::broken(*app->kv()))
                ADD_FAILURE() << broken;
        quit();
        kvtest::expectSensorStoresHold(docs.path());
        loop.runUntilIdle();
        ui::Application::shared().reset();
        gfx::setTextMeasurer(nullptr);
        fnd::Locale::setCurrent(hostLocale);
        fnd::setMainLoop(nullptr);
        fnd::setClock(nullptr);
        bt::setRadio(nullptr);
    }

    // A new application object over the same documents, as the platform has it before launch.
    void makeApp() {
        quit();
        ui::Application::shared().reset();
        app = std::make_unique<MyApp>(MyApp::Config{.pathDbRoot = docs.path(),
                                                    .pathRes = KV_BUNDLE_DIR,
                                                    .secrets = &secrets,
                                                    .healthStore = healthStore});
        if (configure) configure(*app);
        ui::Application::shared().setDelegate(app.get());
    }
    // Makes a new application object over the same documents and launches it.
    bool launch(const std::optional<std::string>& url = std::nullopt) {
        makeApp();
        const bool answer = ui::Application::shared().launch(url);
        // A fresh user file is localised on the upgrade path, which starts 0.05 s later.
        loop.advance(0.1);
        if (completeProfile && app->kv()) {
            kvtest::completeProfile(*app->kv(), app->prefs().userInfos, app->prefsRef().fileId,
                                    app->lang());
            app->prefsSave();
        }
        return answer;
    }
    // Launches the application as the named device profile in the named language; false where
    // either is unknown or the launch fails.
    bool launchAs(const std::string& device, const std::string& language) {
        const auto* profile = ui::DeviceProfile::find(device);
        if (!profile) return false;
        ui::Device::setProfile(profile->make());
        return speak(language) && launch();
    }
    // Speaks the language as the program started under LANG=fr_FR.UTF-8 does: its string table,
    // and its country's locale for dates and numbers; false for a language the program lacks.
    static bool speak(const std::string& language) {
        std::string country = language == "en" ? "US" : language == "ja" ? "JP" : language;
        for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return fnd::Bundle::main().setLanguage(language) &&
               fnd::Locale::setCurrent(language + "_" + country);
    }
    // Brings the window back to the home screen, as a screen walker wants between its paths.
    void backHome(ui::testing::Driver& driver) {
        if (app->topMenuShown()) app->hideTopMenu();
        if (auto* root = app->window()->rootViewController();
            root && root->presentedViewController())
            root->presentedViewController()->dismissViewController(false);
        driver.settle();
        app->navController()->popToRootViewController(false);
    }
    // The search screen the exercise picker shows (the first of its stack), as "TYPE:EXTYPE":
    // the search type last opened and, for the muscle table, its exercise type; empty while no
    // picker shows.
    std::string pickerSearch() {
        auto* picker = app->exlibOpeners().pickingStack();
        if (picker == nullptr || picker->viewControllers().empty()) return "";
        const std::string type = std::to_string(app->exlibOpeners().state().addingExSearchType);
        auto* table = dynamic_cast<BodyTableController*>(picker->viewControllers().front().get());
        return table ? type + ":" + std::to_string(table->logic().exType()) : type;
    }
    // Ends the run the way the platform does.
    void quit() {
        if (!app) return;
        ui::Application::shared().terminate();
        ui::Application::shared().setDelegate(nullptr);
        app.reset();
    }
    // Ends the run as a kill does: nothing the program would save at its end reaches the
    // documents.
    void quitAsKilled() {
        namespace fs = std::filesystem;
        const fs::path killed = fs::path(docs.path()).string() + "-killed";
        fs::remove_all(killed);
        fs::copy(docs.path(), killed, fs::copy_options::recursive);
        quit();
        fs::remove_all(docs.path());
        fs::rename(killed, docs.path());
    }

    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    // Why this test's user file breaks the log's invariants on purpose; empty, they are checked
    // when the test ends (LogInvariants).
    std::string logInvariantsWaived;
    // The locale the test started in, restored when it ends.
    const std::string hostLocale;
    // Outlives the application, whose monitor is attached to it.
    bt::SimulatedRadio radio;
    gfx::FixedTextMeasurer measurer;
    fnd::MemorySecretStore secrets;
    kvtest::TempDir docs;
    std::unique_ptr<MyApp> app;
    std::function<void(MyApp&)> configure;
    // The open user file gets age, gender, body weight and height at each launch, as the
    // exercise log wants them before it is used; a test of a new user's file turns it off.
    bool completeProfile = true;
    // The health store the application is handed (not owned); none by default.
    health::HealthStore* healthStore = nullptr;
};
