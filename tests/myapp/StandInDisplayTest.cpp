#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/shell/KVTopMenu.h"
#include "Classes/shell/KVStandInView.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/RootMenuController.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/ui/DisplayClient.h"

using nlohmann::json;

namespace {

class StandInDisplayTest : public MyAppDisplayTest {
  protected:
    // Closes the top menu with that result, as a tap on its entry does.
    void fromTopMenu(int result) {
        app->navBarTitleButtonAction();
        auto* menu = app->topMenuCtrl();
        ASSERT_NE(menu, nullptr);
        menu->closeWithResult(result);
        loop.advance(0.5);
    }
    // Whether a finger at the centre of the home screen's named control lands on it.
    bool homeTakesATapOn(const std::string& name) {
        const json tree = client->tree();
        const auto nodes = shown(tree, name);
        if (nodes.empty()) return false;
        const auto& n = nodes.front();
        ui::View* hit = app->window()->hitTest({n.x + n.width / 2, n.y + n.height / 2});
        return hit != nullptr && hit->identifier() == name;
    }
};

// Each screen not built yet says what it stands for and closes with its Close button, tapped
// where the display draws it; the home screen under it takes taps again.
TEST_F(StandInDisplayTest, EveryStandInShowsWhatItIsAndClosesAtItsCloseButton) {
    const struct Case {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"top menu's timers", [this] { fromTopMenu(4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        loop.advance(1);
        const json tree = client->tree();
        const auto close = shown(tree, KVStandInView::kCloseName);
        ASSERT_EQ(close.size(), 1u) << tree.dump(1);
        const auto& button = close.front();
        EXPECT_GE(button.x, 0);
        EXPECT_LE(button.x + button.width, tree["screen"]["width"].get<double>());
        EXPECT_LE(button.y + button.height, tree["screen"]["height"].get<double>());
        const std::string dumped = tree.dump();
        EXPECT_NE(dumped.find("This screen is not available yet"), std::string::npos);
        EXPECT_FALSE(homeTakesATapOn("btnXCalc"));

        post({{"type", "tap"},
              {"x", button.x + button.width / 2},
              {"y", button.y + button.height / 2}});
        EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
        EXPECT_EQ(app->navController()->viewControllers().size(), 1u);
        EXPECT_TRUE(shown(client->tree(), KVStandInView::kCloseName).empty());
        EXPECT_TRUE(homeTakesATapOn("btnXCalc"));
    }
}

}  // namespace
