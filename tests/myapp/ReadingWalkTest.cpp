#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"
#include "tests/myapp/WalkCase.h"

namespace {

// The smallest phone and the tablet in each language the program speaks.
const WalkCase kReadingCases[] = {
    {"phone-320x480", "en"}, {"phone-320x480", "de"}, {"phone-320x480", "ru"},
    {"phone-320x480", "es"}, {"phone-320x480", "fr"}, {"phone-320x480", "ja"},
    {"tablet", "en"},        {"tablet", "de"},        {"tablet", "ru"},
    {"tablet", "es"},        {"tablet", "fr"},        {"tablet", "ja"},
};

class ReadingWalkTest : public MyAppTest, public ::testing::WithParamInterface<WalkCase> {
  protected:
    ~ReadingWalkTest() override {
        quit();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }
    gfx::CairoTextMeasurer fonts;
};

// Texts measured and drawn with the program's own fonts, so that a word that does not fit is
// seen as a person sees it. A run here reads the home screen and the first screens it opens;
// KV_READING_CHECK=all (scripts/reading-check) reads every screen within three taps of home,
// prints the faults of each rule and lists them in build/test/reading-check/.
TEST_P(ReadingWalkTest, EveryScreenReadsWholeInItsLanguage) {
    const char* mode = std::getenv("KV_READING_CHECK");
    const bool all = mode && std::string(mode) == "all";
    const WalkCase& c = GetParam();
    const std::clock_t start = std::clock();
    gfx::setTextMeasurer(&fonts);
    ASSERT_TRUE(launchAs(c.device, c.language));
    ui::Window& window = *app->window();
    ui::testing::Driver driver(loop, window);
    driver.settle();

    ui::testing::LayoutCheck check;
    const std::string strings = std::string(KV_BUNDLE_DIR) + "/strings";
    check.forbidStringKeys(strings, c.language);
    check.readAs(strings, c.language);
    ScreenWalker walker(loop, driver, window, check, [&] { backHome(driver); });
    if (!all) walker.setTargetsPerScreen(3);
    const auto visits = walker.walk(all ? 3 : 1);

    std::string faults;
    std::set<std::string> told;
    std::map<std::string, int> counts;
    for (const auto& visit : visits) {
        for (const auto& f : unallowed(visit.findings)) {
            const std::string text = ui::testing::describe(f);
            if (!told.insert(text).second) continue;
            ++counts[ui::testing::ruleName(f.rule)];
            faults += text + "\n    reached by " + visit.path + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    EXPECT_GT(visits.size(), 2u);
    std::string summary;
    for (const auto& [rule, n] : counts) summary += ", " + rule + " " + std::to_string(n);
    std::printf("[reading] %s %s: %zu screens%s, %.1f s of CPU\n", c.device, c.language,
                visits.size(), summary.c_str(),
                static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    if (all) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "reading-check";
        std::filesystem::create_directories(out);
        std::string walked;
        for (const auto& visit : visits) walked += visit.path + "\n";
        std::ofstream(out / (walkCaseName(c) + ".txt")) << faults << "\nScreens read:\n" << walked;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ReadingWalkTest, ::testing::ValuesIn(kReadingCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
