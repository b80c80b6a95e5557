/*
 * Takes one logged day through the routine-update screen, from finding the changes to storing
 * them. The logged day is built by hand and compared with the planned day, which gives a list of
 * update items that the screen presents. Simulated taps then switch one item off, open the preview
 * and save. The same choice is checked in three places: the switch state, the preview page and the
 * routine read back from the store.
 */
#include <gtest/gtest.h>

#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlog/ExLogRoutineUpdate.h"
#include "Classes/routines/WkUpdateController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class WkUpdateDisplayTest : public MyAppDisplayTest {};

TEST_F(WkUpdateDisplayTest, ASwitchedOffChangeIsPreviewedAndLeftOutOfTheSave) {
    auto mine = commitNewRoutine(*app->kv(), "Logged once", {{1, 1}});
    ASSERT_TRUE(mine);
    auto wk = app->kv()->routines().wkByIdn(mine->idn);
    ASSERT_TRUE(wk);
    auto wday = wk->days[0];
    // The log renamed the routine, replaced the second exercise and added a third.
    auto lday = std::make_shared<ELDay>();
    lday->title = "Renamed";
    // The list is optional and starts out absent; it must exist before the loop asks for its size.
    lday->moves.emplace();
    const int planned0 = (*wday->moves)[0]->ex->getIdn();
    const int planned1 = (*wday->moves)[1]->ex->getIdn();
    // The first id is the one planned, so that exercise is unchanged; 14 takes the second place
    // and 22 comes on top of the plan.
    for (int exIdn : {planned0, 14, 22}) {
        auto m = std::make_shared<WMove>(0, static_cast<int>(lday->moves->size()) + 1,
                                         app->kv()->exercises().exByIdn(exIdn, false));
        // The size is read before the push, so it is the index of the move being built: 0 and 1
        // are tied to the planned moves, while at 2 there is none to tie. That makes 14 a
        // replacement and 22 an addition.
        if (lday->moves->size() < 2) m->mvPlan = (*wday->moves)[lday->moves->size()];
        m->sets.emplace();
        m->sets->push_back(std::make_shared<WSet>());
        m->sets->back()->reps = 5;
        lday->moves->push_back(m);
    }
    auto items = ExLogRoutineUpdate::wkUpdItemsForDay(*lday, *wday, wk.get());
    // The rename, the replacement and the addition give one item each; the unchanged first
    // exercise gives none.
    ASSERT_EQ(items.size(), 3u);
    app->screenContext().open.routines.presentWkUpdate(*app->navController()->topViewController(),
                                                       wday, lday, items, {});
    loop.advance(1);
    auto* screen =
        dynamic_cast<WkUpdateController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(screen);

    // Section 1 holds the replacement (row 0) and the addition (row 1): the replacement goes off.
    tapNamed("swWkUpd1_0");
    EXPECT_FALSE(screen->logic().rowShowsOn(1, 0));
    // The tap goes to a point on the display, so the segment's centre is converted out of the
    // control's own coordinates first.
    const gfx::Rect tab = screen->tabs()->segmentFrame(2);
    const gfx::Point p = screen->tabs()->convertPointTo(tab.center(), nullptr);
    EXPECT_EQ(client->post({{"type", "tap"}, {"x", p.x}, {"y", p.y}}), 204);
    loop.advance(1);
    EXPECT_FALSE(screen->webView()->isHidden());
    EXPECT_NE(screen->shownHtml().find(app->kv()->exercises().exByIdn(22, false)->getName()),
              std::string::npos);
    EXPECT_EQ(screen->shownHtml().find(app->kv()->exercises().exByIdn(14, false)->getName()),
              std::string::npos);
    // Switching and previewing must leave the store alone: the routine still has its two planned
    // moves until the save.
    EXPECT_EQ(app->kv()->routines().wkByIdn(mine->idn)->days[0]->moves->size(), 2u);
    // The preview is the day's page under the routine's new name, without links.
    EXPECT_EQ(screen->shownHtml().rfind("<html><head>", 0), 0u);
    EXPECT_NE(screen->shownHtml().find(">\nRenamed</td>"), std::string::npos)
        << screen->shownHtml();
    EXPECT_EQ(screen->shownHtml().find("href="), std::string::npos);

    tapNamed("btnWkUpdSave");
    loop.advance(1);
    EXPECT_FALSE(app->navController()->presentedViewController());
    auto stored = app->kv()->routines().wkByIdn(mine->idn);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Renamed");
    std::vector<int> ids;
    for (const auto& m : *stored->days[0]->moves) ids.push_back(m->ex->getIdn());
    // With the replacement off, the second place keeps its planned exercise, and the addition
    // follows it.
    EXPECT_EQ(ids, (std::vector<int>{planned0, planned1, 22}));
}

}  // namespace
