/*
 * Saves a week of alternating routines, launches the app again so that the home screen shows it,
 * and starts a session by a tap sent through the display. What is shown is read from the client's
 * JSON tree, but the tap point comes from the app's own table, converted to window coordinates.
 * The run loop is advanced after the tap, before the presented controller is looked at.
 */
#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Schedule.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/SchTableCells.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

// The low part is 16 times the routine's idn plus the day's place, counted from 1: day 1 of
// routine 1 gives 0x4B580011.
constexpr std::int32_t kFullBody = 0x4B580000 + 16 * 1 + 1;
constexpr std::int32_t kPush = 0x4B580000 + 16 * 2 + 1;

TEST_F(MyAppTest, TheHomeScreenListsTheScheduleAndOpensASessionThroughTheDisplay) {
    // A weekly schedule of two routines, stored in the user file before the next start.
    ASSERT_TRUE(launch());
    Schedule sch;
    sch.setLength(7);
    // Even places get kPush and odd ones kFullBody, so whichever day is today, it or a neighbour
    // in the week is a full body day.
    for (int i = 0; i < 7; ++i) sch.orderedDays[i]->wdUids()[0] = i % 2 == 0 ? kPush : kFullBody;
    sch.wkIds = {2, 1};
    ASSERT_TRUE(app->kv()->routines().schSave(sch));
    ASSERT_TRUE(launch());
    loop.advance(0.5);  // today's row is scrolled into view

    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    DisplayClient client(display);
    const json home = client.tree();
    // Today's mark: the one picture in a mark's place.
    int marks = 0;
    // Returning false for every node keeps the search going, so it serves as a count over the
    // whole tree.
    DisplayClient::find(home["root"], [&](const json& n) {
        if (n["kind"] == "image" && n.value("pictured", false) && n["frame"][2] == 12) ++marks;
        return false;
    });
    EXPECT_EQ(marks, 1) << home.dump(1);
    EXPECT_NE(DisplayClient::find(home["root"],
                                  [](const json& n) {
                                      return n["kind"] == "label" &&
                                             n.value("text", "") == "Full body basics";
                                  }),
              nullptr);

    // A tap in the middle of a visible row of the one-day routine.
    ui::TableView& table = *app->homeController()->tblSch();
    std::optional<gfx::Point> at;
    for (const auto& path : table.indexPathsForVisibleRows()) {
        const gfx::Rect r = table.rectForRow(path);
        const gfx::Point middle = table.convertPointTo(r.center(), nullptr);
        auto* name = dynamic_cast<ui::Label*>(
            table.cellForRow(path)->contentView().viewWithTag(SchTableCells::TagName));
        // A row may be listed as visible when only its edge shows; its middle can then lie outside
        // the table, where a tap would land on something else.
        if (name && name->text() == "Full body basics" &&
            table.convertRectTo(table.bounds(), nullptr).contains(middle))
            at = middle;
    }
    ASSERT_TRUE(at);
    ASSERT_EQ(client.post({{"type", "tap"}, {"x", at->x}, {"y", at->y}}), 204);
    loop.advance(1);
    auto* options =
        dynamic_cast<ExLogOptionsController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(options);
    EXPECT_NE(options->sdUid(), 0u);
    // Idn 1 is kFullBody's routine; a kPush row would give 2.
    EXPECT_EQ(app->routinesOpeners().state().workout->idn, 1);
    display.stop();
}

}  // namespace
