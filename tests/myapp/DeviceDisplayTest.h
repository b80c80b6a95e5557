#pragma once

#include <filesystem>
#include <string>

#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "tests/myapp/MyAppDisplayTest.h"

// The launched application with its display on the phone of 375 points ("phone375") or the
// tablet ("tablet"), the test's parameter; texts measured as the program measures them, so that
// the pictures show what a person sees.
class DeviceDisplayTest : public MyAppDisplayTest,
                          public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        auto profile =
            tablet() ? ui::DeviceProfile::tablet768x1024() : ui::DeviceProfile::phone375x667();
        // The tablet then is the cellular model.
        profile.hasGps = withGps;
        ui::Device::setProfile(profile);
        gfx::setTextMeasurer(&textMeasurer);
        MyAppDisplayTest::SetUp();
    }
    // The application outlives this fixture's measurer.
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        gfx::setTextMeasurer(&measurer);
    }
    bool tablet() const { return std::string(GetParam()) == "tablet"; }
    // The window's picture as "<screen>-<device>-<state>.png" in the build's snapshots folder.
    void snapshot(const std::string& screen, const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            *app->window(),
            (out / (screen + "-" + std::string(GetParam()) + "-" + state + ".png")).string()));
    }

    gfx::CairoTextMeasurer textMeasurer;
    // The device has a GPS receiver; set before SetUp.
    bool withGps = false;
};
