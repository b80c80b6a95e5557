/*
 * Checks that the navigation bar's title gives way to a running timer's remaining time and comes
 * back when the timer ends. One test starts the timer through the screen context, the other by
 * tapping the title and then the start button of the bar it opens. Both compare successive trees,
 * each asked for with the version of the one before.
 */
#include <gtest/gtest.h>

#include "Classes/context/KVTimerServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/ui/NavBarTitleView.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

using TimerBarDisplayTest = MyAppDisplayTest;

// The result points into the tree passed in, so that tree must outlive it; the tests hold each
// tree in a local of its own. The check for a root comes first because reading a missing key of a
// const json is undefined, and a null result lets the caller fail with the tree printed.
const json* buttonTitled(const json& tree, const std::string& title) {
    if (!tree.is_object() || !tree.contains("root")) return nullptr;
    return DisplayClient::find(tree["root"], [&title](const json& n) {
        return n.value("kind", "") == "button" && n.value("title", "") == title;
    });
}

// A person sees a running timer on the title of the screen in front, and the title again after.
TEST_F(TimerBarDisplayTest, TheNavigationTitleShowsTheRemainingTimeThenTheTitle) {
    app->screenContext().open.shell.showTools();
    loop.advance(1);
    auto* titleView = app->topNavBarTitleView();
    ASSERT_NE(titleView, nullptr);
    const std::string title = titleView->title();
    const json before = client->tree();
    ASSERT_TRUE(buttonTitled(before, title)) << before.dump(1);

    app->prefs().prefs.timerInfo[1]->seconds = 5;
    KVScreenContext ctx = app->screenContext();
    ctx.timers.startTimer(1, 0);
    // One second into a timer of 5 seconds leaves 4, shown as 0:04.
    loop.advance(1);
    const json running = client->tree(before["version"].get<std::uint64_t>());
    const auto* shown = buttonTitled(running, "0:04");
    ASSERT_TRUE(shown) << running.dump(1);
    EXPECT_TRUE(shown->value("pictured", false));

    // With the second already gone this makes 6 seconds, past the timer's end at 5, so the title
    // is back and the tick has stopped.
    loop.advance(5);
    const json after = client->tree(running["version"].get<std::uint64_t>());
    EXPECT_TRUE(buttonTitled(after, title)) << after.dump(1);
    EXPECT_FALSE(app->timers().timerMainRunning());
}

// The title opens the top bar; its start button starts timer 1, whose time the title then shows.
TEST_F(TimerBarDisplayTest, TheTopBarStartsTheFirstTimerShownOnTheTitle) {
    app->screenContext().open.shell.showTools();
    loop.advance(1);
    auto* titleView = app->topNavBarTitleView();
    ASSERT_NE(titleView, nullptr);
    const json before = client->tree();
    const auto* title = buttonTitled(before, titleView->title());
    ASSERT_TRUE(title) << before.dump(1);
    // Slots count from 0, so this is the timer a person knows as timer 1.
    app->prefs().prefs.timerInfo[0]->seconds = 60;
    app->prefs().prefs.timerInfo[0]->repeat = 0;
    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*title)["id"]}}), 204);
    loop.advance(0.5);
    const json bar = client->tree(before["version"].get<std::uint64_t>());
    const auto* start = DisplayClient::named(bar, "btnTmStart");
    ASSERT_TRUE(start) << bar.dump(1);
    ASSERT_EQ(client->post({{"type", "tap"}, {"view", (*start)["id"]}}), 204);
    // The 60 seconds run from the tap on the start button: 3 seconds later the title reads 0:57.
    loop.advance(3);
    EXPECT_NE(app->prefsRef().timerInfo[0]->tmStart, 0);
    const json running = client->tree(bar["version"].get<std::uint64_t>());
    EXPECT_TRUE(buttonTitled(running, "0:57")) << running.dump(1);
    app->screenContext().timers.stopTimer(0);
}

}  // namespace
