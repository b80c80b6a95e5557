/*
 * Opens a stored routine for editing through taps, leaves the editor in two different ways and
 * checks that no routine is current afterwards. The test commits one routine, then runs both cases
 * on it in the same launched program; editRoutine brings each case to the same starting point and
 * the case's own function does the leaving. The navigation stack and the openers' state are shared
 * by the cases, so each one first returns to the root screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/context/KVTopMenu.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/routines/WorkoutsLogic.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/TableView.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/routines/WkTestRoutines.h"

using nlohmann::json;

namespace {

class LeavingScreensDisplayTest : public MyAppDisplayTest {
  protected:
    // The posted tap carries no view, so the point is converted out of the view's own coordinates
    // first.
    void tapAt(const ui::View& v, gfx::Point local) {
        const gfx::Point p = v.convertPointTo(local, nullptr);
        post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
    }
    // The routine, opened from the routine list and put into editing, as a person does.
    WkDetailsController* editRoutine(const std::string& name) {
        // Replaces the shared filter before the list opens, so that the rows searched below do not
        // depend on one set earlier.
        routinesSelection(app->routinesOpeners()).wkFilter =
            KVWkFilter{.split = -1, .equip = -1, .dif = -1};
        tapNamed("btnWkBrowse");
        auto* list = dynamic_cast<WorkoutsController*>(app->navController()->topViewController());
        if (!list) return nullptr;
        // If no row has the name, nothing is tapped, the list stays on top, and the cast below
        // gives the null that the caller asserts on.
        for (int row = 0; row < list->logic().rowCount(); ++row) {
            if (list->logic().nameOf(row) != name) continue;
            ui::TableView& table = *list->table();
            tapAt(table, table.rectForRow({0, row}).center());
            break;
        }
        auto* details =
            dynamic_cast<WkDetailsController*>(app->navController()->topViewController());
        if (!details) return nullptr;
        tapNamed("btnEditSave");
        return details;
    }
};

// However a person leaves the routine editor, the edit is dropped as the editor's own back
// drops it: the routine is no longer the current one, so the log started from home does not
// take its unsaved moves.
TEST_F(LeavingScreensDisplayTest, EveryWayOutOfTheRoutineEditorDropsTheEdit) {
    const struct Case {
        const char* way;
        std::function<void()> leave;
        // Screens left on the stack: 2 after back, which takes off just the editor, and 1 after
        // home.
        size_t stackAfter;
    } cases[] = {
        {"the bar's back button",
         [this] {
             auto* bar = app->topNavBarTitleView();
             ui::Button* back = bar ? bar->backButton() : nullptr;
             // A failed ASSERT returns from this lambda only; the test body still goes on to its
             // checks after leave().
             ASSERT_NE(back, nullptr);
             tapAt(*back, back->bounds().center());
         },
         2},
        {"home in the top menu",
         [this] {
             app->navBarTitleButtonAction();
             auto* menu = app->topMenuCtrl();
             ASSERT_NE(menu, nullptr);
             menu->closeWithResult(0);
             loop.advance(1);
         },
         1},
    };
    auto mine = commitNewRoutine(*app->kv(), "Kept routine", {{0, 0}});
    ASSERT_TRUE(mine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // The case before may have left the routine list on the stack, and editRoutine starts its
        // taps from home.
        app->navController()->popToRootViewController(false);
        loop.advance(1);
        auto* details = editRoutine("Kept routine");
        ASSERT_TRUE(details);
        ASSERT_TRUE(details->isEditing());
        // Without this check the last expectation would also pass if the routine had never become
        // current.
        ASSERT_TRUE(app->routinesOpeners().state().workout);
        c.leave();
        loop.advance(1);
        EXPECT_EQ(app->navController()->viewControllers().size(), c.stackAfter);
        EXPECT_FALSE(app->routinesOpeners().state().workout);
    }
}

}  // namespace
