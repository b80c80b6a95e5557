/*
 * Shared fixture for tests of measurement screens, parameterised by device. Construction sets the
 * locale, device profile and layout types first and only then builds the test context. A subclass
 * passes its screen's name, shows the screen through ctx and uses the layout and snapshot checks.
 * When done, it drops its screen and then calls releaseWindow(), while ctx is still alive.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/screens/TestScreenContext.h"

// A measurement screen's test on the 375-point phone and the tablet, in English: the layout
// check and the snapshots named after the screen, the device and the state.
struct MsrScreenDevice {
    const char* name;
    // Held as a function, so the profile is built when setUp() calls it, not while the table is
    // initialised.
    ui::DeviceProfile (*profile)();
};
inline const MsrScreenDevice kMsrScreenDevices[] = {
    {"phone", ui::DeviceProfile::phone375x667}, {"tablet", ui::DeviceProfile::tablet768x1024}};

class MsrScreenTestBase : public ::testing::TestWithParam<MsrScreenDevice> {
  protected:
    // Members are initialised in declaration order: locale_ saves the old locale before setUp(),
    // run by the comma expression, replaces it, and ctx comes last, with the device already set.
    explicit MsrScreenTestBase(std::string screen)
        : screen_(std::move(screen)),
          locale_(fnd::Locale::current()),
          ctx((setUp(GetParam()), KV_BUNDLE_DIR)) {
        fnd::Bundle::main().setLanguage("en");
    }
    ~MsrScreenTestBase() override { fnd::Locale::setCurrent(locale_); }
    static void setUp(const MsrScreenDevice& device) {
        fnd::Locale::setCurrent("en_US");
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    // Subclasses drop their screens first.
    void releaseWindow() { ctx.window().setRootViewController(nullptr); }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    void expectLayoutClean() {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        const auto findings = check.run(ctx.window());
        EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(), (out / (screen_ + "-" + GetParam().name + "-" + state + ".png")).string()));
    }

  private:
    std::string screen_;
    std::string locale_;

  protected:
    kvtest::TestScreenContext ctx;
};

inline std::string msrScreenDeviceName(const ::testing::TestParamInfo<MsrScreenDevice>& info) {
    return info.param.name;
}
