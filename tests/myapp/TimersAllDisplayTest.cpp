#include <gtest/gtest.h>

#include "Classes/context/KVTimerServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/timers/TimersAllController.h"
#include "Classes/timers/TopMenuLogic.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/ui/NavigationController.h"
#include "tests/myapp/AppStrap.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using TimersAllDisplayTest = MyAppDisplayTest;

// The title of a screen opens the top bar, whose timers button shows all three timers; timer 2
// is opened and started there and its header counts down.
TEST_F(TimersAllDisplayTest, TheTopBarsTimersButtonOpensTheScreenWhereTimerTwoStarts) {
    app->screenContext().open.shell.showTools();
    loop.advance(1);
    auto* titleView = app->topNavBarTitleView();
    ASSERT_NE(titleView, nullptr);
    app->prefs().prefs.timerInfo[2]->seconds = 60;
    app->prefs().prefs.timerInfo[2]->repeat = 0;
    json tree = client->tree();
    const auto tapNamed = [&](const std::string& name) {
        const auto* node = DisplayClient::named(tree, name);
        ASSERT_TRUE(node) << name << tree.dump(1);
        ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*node)["id"]}}), 204) << name;
        loop.advance(1);
        tree = client->tree();
    };
    const auto* title = DisplayClient::find(tree["root"], [&](const json& n) {
        return n.value("kind", "") == "button" && n.value("title", "") == titleView->title();
    });
    ASSERT_TRUE(title) << tree.dump(1);
    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*title)["id"]}}), 204);
    loop.advance(0.5);
    tree = client->tree();
    tapNamed("btnTmMore");
    ASSERT_NE(dynamic_cast<TimersAllController*>(app->navController()->presentedViewController()),
              nullptr);
    tapNamed("tmLength2");
    tapNamed("tmStart2");
    EXPECT_NE(app->prefsRef().timerInfo[2]->tmStart, 0);
    loop.advance(1);
    tree = client->tree();
    const auto* remains = DisplayClient::named(tree, "tmRemains2");
    ASSERT_TRUE(remains) << tree.dump(1);
    // The time left is the label's first run, in the colour of the time left.
    ASSERT_TRUE(remains->contains("runs")) << remains->dump(1);
    // Two seconds in: the lap's 60 s less what the driver's last tick saw go by; the screen's
    // own refresh, half a second apart from the driver's, may show the tick before.
    const auto left = TopMenuLogic::remainsOf(*app->prefsRef().timerInfo[2]);
    EXPECT_EQ(left, 58);
    const std::string shown = (*remains)["runs"][0]["text"];
    EXPECT_TRUE(shown == "58" || shown == "59") << shown;
    app->screenContext().timers.stopTimer(2);
}

// The application tells the screen presented over the stack of the strap's rate.
TEST_F(TimersAllDisplayTest, AStrapsRateReachesTheStripOfThePresentedScreen) {
    kvtest::settleHr(*app, loop);
    app->screenContext().open.shell.showTools();
    loop.advance(1);
    auto strap = kvtest::connectStrap(*app, radio, loop, "sensors/intervals-20min.strap");
    ASSERT_TRUE(strap);
    app->navController()->presentViewController(
        std::make_shared<TimersAllController>(app->screenContext()), false);
    for (int s = 0; s < 5; ++s) {
        loop.advance(1);
        kvtest::settleHr(*app, loop);
    }
    ASSERT_TRUE(app->sensors().hrActive());
    const json tree = client->tree();
    const auto* rate = DisplayClient::named(tree, "lblHrNow");
    ASSERT_TRUE(rate) << tree.dump(1);
    EXPECT_FALSE(rate->value("hidden", false));
    EXPECT_EQ((*rate)["text"], std::to_string(app->sensors().hrLastVal()));
    const auto* info = DisplayClient::named(tree, "lblHrInfo");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->value("hidden", false));
    app->sensors().hrDisconnectByUser();
    kvtest::settleHr(*app, loop);
}

}  // namespace
