/*
 * Walks the app's screens up to three taps from home for each pair of device and language, and
 * fails on layout findings that the allow list does not cover. Device and language are set before
 * launch, so the first screen is already built for them; rotation follows launch. ScreenWalker
 * does the tapping and returns its visits, whose findings are gathered into one text.
 */
#include <ctime>
#include <set>
#include <string>

#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"
#include "tests/myapp/WalkCase.h"

namespace {

// The smallest phone, the common one and the tablet held sideways, each in English and German.
const WalkCase kCases[] = {
    {"phone-320x480", "en"}, {"phone-320x480", "de"},    {"phone-375x667", "en"},
    {"phone-375x667", "de"}, {"tablet-landscape", "en"}, {"tablet-landscape", "de"},
};

class ScreenWalkTest : public MyAppTest, public ::testing::WithParamInterface<WalkCase> {
  protected:
    // The language is set on the main bundle, which outlives a test, so a German case would
    // otherwise leave later tests in German.
    ~ScreenWalkTest() override { fnd::Bundle::main().setLanguage("en"); }
};

TEST_P(ScreenWalkTest, EveryScreenWithinThreeTapsOfHomeLooksRight) {
    const WalkCase& c = GetParam();
    const std::clock_t start = std::clock();
    const auto* device = ui::DeviceProfile::find(c.device);
    ASSERT_TRUE(device);
    ui::Device::setProfile(device->make());
    ASSERT_TRUE(speak(c.language));
    ASSERT_TRUE(launch());
    if (device->orientation != ui::InterfaceOrientation::Portrait)
        ui::Application::shared().rotate(device->orientation);
    ui::Window& window = *app->window();
    ui::testing::Driver driver(loop, window);
    driver.settle();

    ui::testing::LayoutCheck check;
    check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", c.language);
    ScreenWalker walker(loop, driver, window, check, [&] { backHome(driver); });
    const auto visits = walker.walk(3);

    std::string faults;
    // A fault that shows on many screens with the same description is told once, with the first
    // path that reached it.
    std::set<std::string> told;
    for (const auto& visit : visits) {
        for (const auto& f : unallowed(visit.findings)) {
            const std::string text = ui::testing::describe(f);
            if (told.insert(text).second) faults += text + "\n    reached by " + visit.path + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    // A walk stuck at home could find no faults and pass, so the number of visits is checked too.
    EXPECT_GT(visits.size(), 10u);
    std::printf("[walk] %s %s: %zu screens, %.1f s of CPU\n", c.device, c.language, visits.size(),
                static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenWalkTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
