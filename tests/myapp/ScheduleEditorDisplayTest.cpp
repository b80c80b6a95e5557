/*
 * Drives the schedule editor from a new week to a saved schedule by taps sent through the display,
 * then checks, without the display, when a loaded schedule is read again. The first test finds its
 * controls in the client's JSON tree and taps them by view id, except the picker's row, which is
 * tapped at a point; the tree is a snapshot, so it is fetched again once the screen has changed.
 * The second test writes to the store and lets schLoadIfNeeded bring the state up to date.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Schedule.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/SchEditController.h"
#include "Classes/routines/SchSelectWkController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVCellFactory.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// Day 3 of routine 2, 0x4B580023, which is the picker's row {0, 2} since rows count from 0.
constexpr std::int32_t kLegs = 0x4B580000 + 16 * 2 + 3;

TEST_F(MyAppTest, ARoutineIsScheduledThroughTheDisplay) {
    ASSERT_TRUE(launch());
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    DisplayClient client(display);

    // What the routine's schedule button does: its days on a new week.
    routinesSelection(app->routinesOpeners()).workout = app->kv()->routines().wkByIdn(2);
    app->navController()->setNavigationBarHidden(false);
    app->screenContext().open.routines.showNewSchedule();
    loop.advance(1);
    ASSERT_NE(dynamic_cast<SchEditController*>(app->navController()->topViewController()), nullptr);

    // Session 2 of a day on: the picker of the routine's days.
    json tree = client.tree();
    // The result points into tree, so its id has to be read before tree is assigned again.
    const json* second = DisplayClient::find(tree["root"], [](const json& n) {
        return n["kind"] == "switch" && n.value("tag", 0) == 22;
    });
    ASSERT_NE(second, nullptr) << tree.dump(1);
    ASSERT_EQ(client.post({{"type", "tap"}, {"view", (*second)["id"]}}), 204);
    loop.advance(1);
    auto* picker =
        dynamic_cast<SchSelectWkController*>(app->navController()->presentedViewController());
    ASSERT_NE(picker, nullptr);

    // Each row shows the small pictures of its day's first exercises.
    ui::TableView& days = *picker->table();
    const auto& firstDay = *app->kv()->routines().wkHdrByIdn(2)->days[0];
    ASSERT_TRUE(firstDay.moves);
    // A row has five picture places. A day of three exercises gives shown = 3: places 0 to 2 must
    // hold an image, while 3 and 4 must exist but stay empty.
    const std::size_t shown = std::min<std::size_t>(firstDay.moves->size(), 5);
    ASSERT_GT(shown, 0u);
    ui::TableViewCell* row = days.cellForRow({0, 0});
    ASSERT_NE(row, nullptr);
    for (std::size_t i = 0; i < 5; ++i) {
        auto* picture = dynamic_cast<ui::ImageView*>(row->contentView().viewWithTag(
            KVCellFactory::TagDayFirstPicture + static_cast<int>(i)));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image() != nullptr, i < shown) << i;
    }

    // The third day of the routine, tapped in its row's middle.
    const gfx::Point legs = days.convertPointTo(days.rectForRow({0, 2}).center(), nullptr);
    ASSERT_EQ(client.post({{"type", "tap"}, {"x", legs.x}, {"y", legs.y}}), 204);
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);

    tree = client.tree();
    const json* save = DisplayClient::find(tree["root"], [](const json& n) {
        return n["kind"] == "button" && n.value("title", "") == "Save";
    });
    ASSERT_NE(save, nullptr) << tree.dump(1);
    ASSERT_EQ(client.post({{"type", "tap"}, {"view", (*save)["id"]}}), 204);
    loop.advance(1);

    EXPECT_EQ(app->navController()->topViewController(), app->homeController());
    const auto stored = app->kv()->routines().schLoad();
    ASSERT_NE(stored, nullptr);
    bool found = false;
    // The test does not fix which day the switch belongs to, so any day will do; its first session
    // must be set too, since kLegs was added as the second.
    for (const auto& day : stored->orderedDays)
        found |= day->wdUids()[0] != 0 && day->wdUids()[1] == kLegs;
    EXPECT_TRUE(found) << stored->toString();
    EXPECT_TRUE(app->routinesOpeners().state().schedule);  // the home screen reloaded it
    display.stop();
}

// Two marks are told apart: schStale calls for a new record, schDatesStale only for new dates in
// the record already held. One call of schLoadIfNeeded serves both, and comparing the schedule
// pointers shows which way it went.
TEST_F(MyAppTest, TheScheduleReloadsWhenDirtyAndOnlyItsDatesWhenLogsChanged) {
    ASSERT_TRUE(launch());
    // The two saves differ only in the first day's uid, 0x4B580023 and then 0x4B580011, which is
    // what the last comparison rests on.
    auto store = [&](std::int32_t uid) {
        Schedule sch;
        sch.idn = 1;
        sch.wkIds = {2};
        sch.setLength(7);
        sch.orderedDays[0]->wdUids()[0] = uid;
        ASSERT_TRUE(app->kv()->routines().schSave(sch));
    };
    store(kLegs);
    app->routinesOpeners().schLoadIfNeeded();
    const auto first = app->routinesOpeners().state().schedule;
    ASSERT_NE(first, nullptr);
    // The stored schedule was given no first weekday here, so the loaded one has to agree with the
    // app's.
    EXPECT_EQ(first->firstWeekday(), app->firstWeekday());
    EXPECT_FALSE(app->routinesOpeners().schStale());

    // Logged data changed: the dates are read again into the same record.
    ASSERT_TRUE(app->kv()->sqlExecStatement("INSERT INTO wklog (dt) VALUES (1000)"));
    EXPECT_TRUE(app->routinesOpeners().schDatesStale());
    app->routinesOpeners().schLoadIfNeeded();
    // The same pointer means that whoever holds the record sees the new dates without fetching it
    // again.
    EXPECT_EQ(app->routinesOpeners().state().schedule, first);
    EXPECT_FALSE(app->routinesOpeners().schDatesStale());

    // The stored schedule changed: it is read again as a new record.
    store(0x4B580000 + 16 * 1 + 1);
    EXPECT_TRUE(app->routinesOpeners().schStale());
    app->routinesOpeners().schLoadIfNeeded();
    ASSERT_NE(app->routinesOpeners().state().schedule, first);
    EXPECT_NE(app->routinesOpeners().state().schedule->toString(), first->toString());
}

}  // namespace
