/*
 * Runs the application as a tablet and follows its popover from opening to closing: content put in
 * it, taps inside and outside, a dialog that ends it, the button its arrow points at, and its
 * picture on the remote display. The tests open it directly, through the openers in the screen
 * context, or by tapping real buttons with the driver. Opening and closing may take turns of the
 * loop, so the tests settle or advance it before reading app->popover(), which is null or hidden
 * depending on how the popover was closed.
 */
#include <gtest/gtest.h>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/history/WkLogReportController.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class PopoverTest : public MyAppTest {
  protected:
    // The profile has to be set before launch(), which builds the application for it. A failed
    // assertion here keeps googletest from running the test's body.
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
        ASSERT_TRUE(launch());
    }
    // A bare placeholder serves as content, so the tests that use it depend on the popover alone
    // and not on a real screen's layout.
    std::shared_ptr<KVPlaceholderController> screen(const std::string& name) {
        return std::make_shared<KVPlaceholderController>(name, 0, "");
    }
};

TEST_F(PopoverTest, AShownPopoverTakesTheNewContentAndAHiddenOneIsReplaced) {
    auto first = screen("First");
    auto second = screen("Second");
    app->presentInPopover(first);
    loop.runUntilIdle();
    // Kept to tell below whether the same popover took the second content or a new one was made.
    auto* shown = app->popover();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isPopoverVisible());
    // Below the top edge of the screen, pointing up, 320 x 640.
    EXPECT_EQ(shown->popoverView()->arrowDirection(), ui::PopoverView::ArrowUp);
    EXPECT_EQ(first->view().frame().width, 320);
    EXPECT_EQ(first->view().frame().height, 640);
    EXPECT_GT(first->view().frame().y, 1);

    app->createPopoverIfNeededWithContent(second);
    EXPECT_EQ(app->popover(), shown);
    EXPECT_EQ(shown->contentViewController(), second.get());
    EXPECT_EQ(first->view().superview(), nullptr);
    // The first view has left the popover but keeps its frame, which makes it the measure for the
    // second.
    EXPECT_EQ(second->view().frame(), first->view().frame());

    app->dismissPopover(false);
    // Checked without running the loop: with false the content must leave the window within the
    // call itself.
    EXPECT_EQ(second->view().window(), nullptr);
    // Only prepares a popover with this content; as the last check shows, putting it on the screen
    // is a separate step. The earlier pointer is not compared here, as nothing in the test keeps
    // the hidden popover alive.
    app->createPopoverIfNeededWithContent(first);
    EXPECT_EQ(app->popover()->contentViewController(), first.get());
    EXPECT_FALSE(app->popover()->isPopoverVisible());
}

TEST_F(PopoverTest, ATapOutsideClosesItAndTheApplicationHearsIt) {
    auto content = screen("Content");
    app->presentInPopover(content);
    ui::testing::Driver driver(loop, *app->window());
    driver.settle();
    // A tap inside reaches the content and closes nothing.
    const auto inside = content->view().frame().center();
    ASSERT_TRUE(driver.tapAt(inside)) << driver.lastError();
    ASSERT_NE(app->popover(), nullptr);
    EXPECT_TRUE(app->popover()->isPopoverVisible());

    // Near the lower left corner of the 768 x 1024 screen, well below content that is 640 high and
    // hangs near the top.
    ASSERT_TRUE(driver.tapAt({20, 1000})) << driver.lastError();
    EXPECT_EQ(app->popover(), nullptr);
    EXPECT_EQ(content->view().window(), nullptr);
    // The tap that closes the popover must not also act on the screen under it: home is still on
    // top.
    EXPECT_EQ(app->navController()->topViewController(), app->homeController());
}

TEST_F(PopoverTest, ADialogInThePopoverClosesItAndReportsFirst) {
    ASSERT_TRUE(app->kv() != nullptr);
    auto schDay = std::shared_ptr<SchDay>();
    app->screenContext().open.exlog.showExLogOptionsForSchDay(schDay, 0, 1);
    loop.runUntilIdle();
    ASSERT_NE(app->popover(), nullptr);
    auto* dialog = dynamic_cast<ExLogOptionsController*>(app->popover()->contentViewController());
    ASSERT_NE(dialog, nullptr);
    // Called directly instead of tapping a button, so the test covers what follows the action and
    // not the dialog's layout.
    dialog->logAction();
    loop.runUntilIdle();
    // Closed by its own dialog, the popover is hidden but app->popover() still returns it, unlike
    // after a tap outside, where it is null. Both results are read after the loop is drained, so
    // the checks show that both happened, not in which order.
    EXPECT_FALSE(app->popover()->isPopoverVisible());
    EXPECT_NE(dynamic_cast<WkLogDayEditController*>(app->navController()->topViewController()),
              nullptr);
}

// The date picker is made while the dialog's view still has the window's width: it must end up
// inside the popover's content, or its columns hang outside and a tap on them closes it.
TEST_F(PopoverTest, TheLogDialogsDatePickerLiesInsideThePopover) {
    app->screenContext().open.exlog.showExLogOptionsForSchDay(std::shared_ptr<SchDay>(), 0, 1);
    loop.runUntilIdle();
    ASSERT_NE(app->popover(), nullptr);
    auto* dialog = dynamic_cast<ExLogOptionsController*>(app->popover()->contentViewController());
    ASSERT_NE(dialog, nullptr);
    // Brings the layout up to date first, so the frames read below are those of the popover's
    // width.
    dialog->view().layoutIfNeeded();
    const gfx::Rect content = dialog->view().bounds();
    // A frame is in the parent's coordinates and bounds in the view's own, so the comparison
    // relies on the picker lying directly in the dialog's view. The widths printed on failure tell
    // which size the dialog had.
    const gfx::Rect picker = dialog->datePicker()->frame();
    EXPECT_GE(picker.x, content.x) << content.width;
    EXPECT_LE(picker.maxX(), content.maxX()) << content.width;
    EXPECT_LE(picker.maxY(), content.maxY());
}

TEST_F(PopoverTest, AReportsEmailScreenPointsAtItsEmailButton) {
    // Opened as from the History, whose bar shows.
    app->navController()->setNavigationBarHidden(false);
    app->screenContext().open.history.showWkLogCardioForDate(app->kv()->tdDate());
    loop.advance(1);
    ui::testing::Driver driver(loop, *app->window());
    ASSERT_TRUE(dynamic_cast<WkLogReportController*>(app->navController()->topViewController()));
    ui::Button* button = nullptr;
    // The identifier alone is not enough: hidden buttons and those outside a window are passed
    // over, as they could not be tapped. If several remain, the last one found is used.
    for (auto* b : driver.findAll<ui::Button>())
        if (b->identifier() == "btnEmail" && !b->isHidden() && b->window()) button = b;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(driver.tap(*button)) << driver.lastError().substr(0, 300);
    loop.runUntilIdle();
    ASSERT_NE(app->popover(), nullptr);
    ASSERT_TRUE(app->popover()->isPopoverVisible());
    // Converting to nullptr gives window coordinates, so the button can be compared with the
    // arrow's tip. For a button from 700 to 744 the tip may lie anywhere in that span, not just at
    // its middle.
    const gfx::Rect at = button->convertRectTo(button->bounds(), nullptr);
    const gfx::Point tip = app->popover()->popoverView()->arrowTip();
    EXPECT_EQ(app->popover()->popoverView()->arrowDirection(), ui::PopoverView::ArrowUp);
    EXPECT_GE(tip.x, at.x);
    EXPECT_LE(tip.x, at.maxX());
}

TEST_F(PopoverTest, ARoutineDaysEmailScreenPointsAtTheDaysMenuButton) {
    app->navController()->setNavigationBarHidden(false);
    app->screenContext().open.routines.showWorkoutDetailsForIdn(2, false, false);
    loop.advance(1);
    ui::testing::Driver driver(loop, *app->window());
    app->window()->layoutIfNeeded();
    ui::Button* menu = nullptr;
    // The identifier ends in the day's number, so only its start is compared: rfind with position
    // 0 can match nowhere but at the beginning. Here the first match is kept.
    for (auto* b : driver.findAll<ui::Button>())
        if (!menu && b->identifier().rfind("btnDayMenu", 0) == 0 && b->window()) menu = b;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(driver.tap(*menu)) << driver.lastError().substr(0, 300);
    loop.runUntilIdle();
    auto* sheet =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    // The action is found by its localized title, so the test does not depend on the order of the
    // sheet's entries.
    ASSERT_TRUE(sheet->answer(sheet->indexOfAction(fnd::localized("wkDoEmail"))));
    loop.runUntilIdle();
    ASSERT_NE(app->popover(), nullptr);
    ASSERT_TRUE(app->popover()->isPopoverVisible());
    const gfx::Rect at = menu->convertRectTo(menu->bounds(), nullptr);
    const gfx::Point tip = app->popover()->popoverView()->arrowTip();
    EXPECT_EQ(app->popover()->popoverView()->arrowDirection(), ui::PopoverView::ArrowUp);
    EXPECT_GE(tip.x, at.x);
    EXPECT_LE(tip.x, at.maxX());
    // Stricter than for the report's button: the tip must touch the lower edge of the menu button
    // exactly.
    EXPECT_EQ(tip.y, at.maxY());
}

TEST_F(PopoverTest, TheMonitorChoiceOfTheTopMenuOpensInThePopover) {
    app->navBarTitleButtonAction();
    auto* menu = app->topMenuCtrl();
    ASSERT_NE(menu, nullptr);
    menu->closeWithResult(5);
    // The menu's closing, and the opening that follows it, must both fit into this span of loop
    // time.
    loop.advance(0.31);
    ASSERT_NE(app->popover(), nullptr);
    EXPECT_TRUE(app->popover()->isPopoverVisible());
    auto* picker = dynamic_cast<HrSelectController*>(app->popover()->contentViewController());
    ASSERT_NE(picker, nullptr);
    // The picker reports to its delegate, so it must be wired to the application for a choice to
    // arrive there.
    EXPECT_EQ(picker->messageDelegate(), app.get());
}

TEST_F(PopoverTest, TheDisplayShowsThePopoverAndATapOutsideClosesIt) {
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    // Made after the display it talks to, and therefore destroyed before it.
    DisplayClient client(display);
    app->presentInPopover(screen("Content"));
    loop.advance(1);

    const json tree = client.tree();
    // The result points into tree, which is why the tree is held in a variable for as long as the
    // layer is used.
    const auto* layer = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("type", std::string()) == "PopoverView";
    });
    ASSERT_NE(layer, nullptr) << tree.dump(1);
    // The frame and its arrow are drawn.
    const auto picture = client.pictureOf(tree, *layer);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(DisplayClient::isPlain(*picture));
    ASSERT_TRUE(layer->contains("children"));

    // The 204 only says that the tap was accepted; it reaches the application when the loop
    // advances on the next line.
    ASSERT_EQ(client.post({{"type", "tap"}, {"x", 20}, {"y", 1000}}), 204);
    loop.advance(1);
    EXPECT_EQ(app->popover(), nullptr);
    const json after = client.tree(tree["version"].get<std::uint64_t>());
    EXPECT_EQ(DisplayClient::find(
                  after["root"],
                  [](const json& n) { return n.value("type", std::string()) == "PopoverView"; }),
              nullptr);
    display.stop();
}

}  // namespace
