// The dark scheme read for contrast: its home screen and a list, on the smallest phone and the
// tablet, each text against the pixels under it at the floors every screen is read against.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/entities/KVUserInfo.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/LayoutAllowList.h"
#include "tests/myapp/MyAppTest.h"

namespace {

struct DarkCase {
    const char* device;
    const char* screen;
    // The buttons tapped from home, one after the other.
    std::vector<std::string> taps;
};

const DarkCase kDarkCases[] = {
    {"phone-320x480", "home", {}},
    {"phone-320x480", "routines", {"btnWkBrowse"}},
    {"tablet", "home", {}},
    {"tablet", "routines", {"btnWkBrowse"}},
};

class DarkSchemeContrastTest : public MyAppTest, public ::testing::WithParamInterface<DarkCase> {
  protected:
    ~DarkSchemeContrastTest() override {
        quit();
        gfx::setTextMeasurer(&measurer);
    }
    gfx::CairoTextMeasurer fonts;
};

TEST_P(DarkSchemeContrastTest, TextsStandOutFromWhatLiesUnderThem) {
    const DarkCase& c = GetParam();
    gfx::setTextMeasurer(&fonts);
    ASSERT_TRUE(launchAs(c.device, "en"));
    app->userInfosRef()[0]->scheme = KVTheme::kDarkScheme;
    app->reloadTheme();
    ui::testing::Driver driver(loop, *app->window());
    driver.settle();
    for (const auto& name : c.taps) {
        auto* button = driver.find<ui::Button>(name);
        ASSERT_TRUE(button && driver.tap(*button)) << name << driver.lastError();
        driver.settle();
    }
    ASSERT_TRUE(app->theme().isDark());

    ui::testing::LayoutCheck check;
    check.requireContrast(ui::testing::LayoutCheck::kTextContrast,
                          ui::testing::LayoutCheck::kLargeTextContrast);
    std::vector<ui::testing::LayoutFinding> faint;
    for (const auto& f : unallowed(check.run(*app->window()))) {
        if (f.rule == ui::testing::LayoutFinding::Rule::Contrast) faint.push_back(f);
    }
    EXPECT_EQ(ui::testing::describe(faint), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, DarkSchemeContrastTest, ::testing::ValuesIn(kDarkCases),
                         [](const auto& info) {
                             std::string device = info.param.device;
                             for (auto& ch : device) {
                                 if (ch == '-') ch = '_';
                             }
                             return std::string(info.param.screen) + "_" + device;
                         });

}  // namespace
