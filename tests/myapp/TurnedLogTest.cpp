// A routine's log on the tablet turned and turned back, or opened turned and turned upright:
// every view where it stands in a log opened upright.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"

namespace {

// When the tablet is turned: never, after the log opened (then turned back), or before.
enum class Turn { Never, AfterOpening, BeforeOpening };

class TurnedLogTest : public MyAppTest, public ::testing::WithParamInterface<Turn> {
  protected:
    ~TurnedLogTest() override {
        quit();
        gfx::setTextMeasurer(&measurer);
        fnd::Bundle::main().setLanguage("en");
    }
    // The window's views at the first exercise of the first routine's log, upright at last.
    std::string logPage(Turn turn) {
        // The alert's button in the language, once the program speaks it.
        return upright(turn, "ru", [] {
            return std::vector<std::string>{
                "button btnWkBrowse", "row tbl 0.0",
                "button btnLog",      "alert * \"" + fnd::localized("exDoLog") + "\"",
                "button btnTbLog",    "button btnNextEx"};
        });
    }
    // The window's views where the taps lead, upright at last.
    std::string upright(Turn turn, const std::string& language,
                        const std::function<std::vector<std::string>()>& path) {
        EXPECT_TRUE(launchAs("tablet", language));
        ui::testing::Driver driver(loop, *app->window());
        driver.settle();
        const auto rotate = [&](ui::InterfaceOrientation to) {
            EXPECT_TRUE(driver.rotate(to)) << driver.lastError();
            driver.settle();
        };
        if (turn == Turn::BeforeOpening) rotate(ui::InterfaceOrientation::LandscapeLeft);
        ui::testing::LayoutCheck check;
        ScreenWalker walker(loop, driver, *app->window(), check, [&] { backHome(driver); });
        EXPECT_FALSE(walker.walkFrom(path(), 0, false).empty());
        if (turn == Turn::AfterOpening) rotate(ui::InterfaceOrientation::LandscapeLeft);
        if (turn != Turn::Never) rotate(ui::InterfaceOrientation::Portrait);
        // What shows: a hidden view is placed where it shows when it does.
        std::string shown;
        std::istringstream lines(driver.dumpTree());
        for (std::string line; std::getline(lines, line);)
            if (line.find(") hidden") == std::string::npos) shown += line + "\n";
        return shown;
    }
    gfx::CairoTextMeasurer fonts;
};

TEST_P(TurnedLogTest, TheLogUprightAgainIsLaidOutAsUpright) {
    gfx::setTextMeasurer(&fonts);
    const std::string upright = logPage(Turn::Never);
    EXPECT_EQ(logPage(GetParam()), upright);
}

// The timer panel over the tools, its heart-rate strip telling that no monitor was found below
// its timers, and an action sheet pointing at a bar button.
TEST_P(TurnedLogTest, TheTimerPanelAndASheetUprightAgainAreLaidOutAsUpright) {
    gfx::setTextMeasurer(&fonts);
    const auto panel = [] {
        return std::vector<std::string>{"button btnXHelp", "button Tools", "button Connect"};
    };
    const std::string shown = upright(Turn::Never, "en", panel);
    EXPECT_EQ(upright(GetParam(), "en", panel), shown);
    // Over an article, whose screen does not fit the bar to the window itself.
    const auto article = [] {
        return std::vector<std::string>{"button btnProtein", "row tbl 0.0", "button About protein"};
    };
    const std::string articleShown = upright(Turn::Never, "en", article);
    EXPECT_EQ(upright(GetParam(), "en", article), articleShown);
    const auto sheet = [] {
        return std::vector<std::string>{"button btnExNameSrch", "row tbl 0.0", "button btnTbEdit"};
    };
    const std::string sheetShown = upright(Turn::Never, "en", sheet);
    EXPECT_EQ(upright(GetParam(), "en", sheet), sheetShown);
}

INSTANTIATE_TEST_SUITE_P(Tablet, TurnedLogTest,
                         ::testing::Values(Turn::AfterOpening, Turn::BeforeOpening),
                         [](const auto& info) {
                             return std::string(info.param == Turn::AfterOpening
                                                    ? "TurnedAfterOpening"
                                                    : "TurnedBeforeOpening");
                         });

}  // namespace
