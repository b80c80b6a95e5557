#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/entities/KVWkFilter.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppDisplayTest.h"

namespace {

using FilterHeaderDisplayTest = MyAppDisplayTest;

// The routine list's filter header is a section header of its own making: after a filter is
// chosen, its caption, clear and expand buttons stay inside the header and the window, where
// a person can tap them.
TEST_F(FilterHeaderDisplayTest, TheRoutineFilterCanBeClearedAfterAChoice) {
    routinesSelection(app->routinesOpeners()).wkFilter =
        KVWkFilter{.split = -1, .equip = -1, .dif = -1};
    tapNamed("btnWkBrowse");
    auto* list = dynamic_cast<WorkoutsController*>(app->navController()->topViewController());
    ASSERT_TRUE(list);
    ui::View* header = list->table()->headerView(0);
    ASSERT_TRUE(header);
    auto* kinds = dynamic_cast<ui::SegmentedControl*>(header->viewWithTag(5));
    ASSERT_TRUE(kinds);
    const gfx::Point p = kinds->convertPointTo(kinds->segmentFrame(0).center(), nullptr);
    post({{"type", "tap"}, {"x", p.x}, {"y", p.y}});
    ASSERT_EQ(app->routinesOpeners().state().wkFilter.extype, 2);

    const gfx::Rect window = app->window()->bounds();
    const gfx::Rect box = header->convertRectTo(header->bounds(), nullptr);
    for (int tag : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(tag);
        ui::View* v = header->viewWithTag(tag);
        ASSERT_TRUE(v);
        EXPECT_FALSE(v->isHidden());
        const gfx::Rect shown = v->convertRectTo(v->bounds(), nullptr);
        EXPECT_GE(shown.x, box.x);
        EXPECT_LE(shown.maxX(), std::min(box.maxX(), window.maxX()));
        EXPECT_LE(shown.maxY(), box.maxY());
    }
    // The caption is not drawn under the help button.
    EXPECT_FALSE(header->viewWithTag(2)->frame().intersects(header->viewWithTag(1)->frame()));

    // The clear button, tapped where it is drawn, clears the filter.
    ui::View* clear = header->viewWithTag(3);
    const gfx::Point c = clear->convertPointTo(clear->bounds().center(), nullptr);
    post({{"type", "tap"}, {"x", c.x}, {"y", c.y}});
    EXPECT_EQ(app->routinesOpeners().state().wkFilter.extype, 0);
}

}  // namespace
