/*
 * Shows action sheets on a tablet-sized screen, where they appear in a popover, and checks when
 * they go away, what a tap beside them does and how they are painted. The constructor switches the
 * device profile and builds a navigation stack around home; askFrom() then presents a three-button
 * sheet from a given screen and returns it after settling. Its buttons write their titles into
 * answers, which tells a real answer from a sheet that was simply removed. The last test builds
 * its own sheet because it needs longer texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "UiTest.h"

using namespace ui;

namespace {

// An action sheet on the tablet, shown in a popover from a screen's top edge.
class SheetInPopoverTest : public UiTest {
  protected:
    SheetInPopoverTest() {
        // The profile comes first because the window takes its frame from the screen bounds, which
        // depend on it. All this is in the constructor, so UiTest must have made window and driver
        // by the end of its own constructor.
        Device::setProfile(DeviceProfile::tablet768x1024());
        window->setFrame(Device::screenBounds());
        home->view().setBackgroundColor(gfx::Color::rgb(0, 0.5, 0));
        nav = std::make_shared<NavigationController>(home);
        window->setRootViewController(nav);
        driver->settle();
    }
    // The profile is static and would reach later tests; the destructor also runs after a failed
    // assertion.
    ~SheetInPopoverTest() override { Device::setProfile(DeviceProfile::phone320x480()); }

    std::shared_ptr<AlertController> askFrom(ViewController& screen) {
        auto sheet =
            std::make_shared<AlertController>("Calories", "", AlertController::Style::ActionSheet);
        for (const char* title : {"Type the calories", "Weight training", "Circuit training"})
            sheet->addAction({title, AlertAction::Style::Default,
                              [this](AlertAction& a) { answers.push_back(a.title); }});
        sheet->popoverPresentation().sourceView = &screen.view();
        // x = 384 is the middle of the 768 wide screen.
        sheet->popoverPresentation().sourceRect = {384, 100, 1, 30};
        screen.presentViewController(sheet, false);
        driver->settle();
        return sheet;
    }

    std::shared_ptr<ViewController> home = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> nav;
    std::vector<std::string> answers;
};

TEST_F(SheetInPopoverTest, TheSheetGoesWithTheScreenThatAskedForIt) {
    const struct {
        const char* how;
        // The lambdas capture nothing and so convert to plain function pointers; home has to come
        // in as an argument.
        void (*leave)(NavigationController&, std::shared_ptr<ViewController>);
    } cases[] = {
        {"popped", [](NavigationController& n,
                      std::shared_ptr<ViewController>) { n.popViewController(true); }},
        {"swapped",
         [](NavigationController& n, std::shared_ptr<ViewController> home) {
             n.setViewControllers({home, std::make_shared<ViewController>()}, false);
         }},
        {"popped with the stack",
         [](NavigationController& n, std::shared_ptr<ViewController>) {
             n.popToRootViewController(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto editor = std::make_shared<ViewController>();
        nav->pushViewController(editor, false);
        driver->settle();
        auto sheet = askFrom(*editor);
        ASSERT_EQ(nav->presentedViewController(), sheet.get());
        // Kept now, because the sheet is out of the view tree by the time the point is tested.
        const gfx::Point where = sheet->view().frame().center();

        c.leave(*nav, home);
        // Gives up the test's own hold on the editor, so the sheet has to go without help from a
        // screen kept alive here.
        editor.reset();
        driver->settle();
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        EXPECT_EQ(sheet->view().superview(), nullptr);
        // Where the sheet was, a finger reaches the screen under it.
        EXPECT_EQ(window->hitTest(where), &nav->topViewController()->view());
        // The swapped case leaves two screens; this makes the next case start from home alone.
        nav->popToRootViewController(false);
        driver->settle();
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(SheetInPopoverTest, TheSheetGoesWithThePopoverOfTheScreenThatAskedForIt) {
    auto content = std::make_shared<ViewController>();
    PopoverController popover(content);
    popover.setPopoverContentSize({320, 400});
    popover.presentPopoverFromRect({384, 100, 1, 30}, home->view(), 15, false);
    driver->settle();
    auto sheet = askFrom(*content);
    // Content shown in a popover presents the sheet itself, whereas a screen in the stack had nav
    // as presenter.
    ASSERT_EQ(content->presentedViewController(), sheet.get());

    popover.dismissPopoverAnimated(false);
    driver->settle();
    EXPECT_EQ(content->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->view().superview(), nullptr);
}

TEST_F(SheetInPopoverTest, ATapBesideTheSheetCancelsItAndReachesNothingUnderIt) {
    auto under = std::make_shared<Button>(gfx::Rect{20, 900, 200, 44});
    int pressed = 0;
    under->addTarget(this, TouchUpInside, [&pressed](Control&) { ++pressed; });
    home->view().addSubview(under);
    for (const bool withCancel : {false, true}) {
        SCOPED_TRACE(withCancel ? "with a cancel button" : "without a cancel button");
        answers.clear();
        auto sheet = askFrom(*home);
        bool dismissedOutside = false;
        sheet->setDismissedOutside([&dismissedOutside] { dismissedOutside = true; });
        // The sheet is already on show, so the Cancel action is added to a live sheet. With it a
        // tap outside counts as that answer; without it the outside callback runs instead.
        if (withCancel)
            sheet->addAction({"Cancel", AlertAction::Style::Cancel,
                              [this](AlertAction& a) { answers.push_back(a.title); }});
        const gfx::Point beside = under->convertRectTo(under->bounds(), nullptr).center();
        ASSERT_FALSE(sheet->view().frame().contains(beside));

        ASSERT_TRUE(driver->tapAt(beside)) << driver->lastError();
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        EXPECT_EQ(answers,
                  withCancel ? std::vector<std::string>{"Cancel"} : std::vector<std::string>{});
        EXPECT_EQ(dismissedOutside, !withCancel);
        // Once the sheet has gone, the screen under it takes taps again.
        ASSERT_TRUE(driver->tap(*under));
        EXPECT_EQ(pressed, 1);
        pressed = 0;
    }
}

TEST_F(SheetInPopoverTest, ASheetInAPopoverIsItsButtonsOnAPlainPanel) {
    auto sheet = askFrom(*home);
    // 50 points of title and three rows of 44, 320 wide: the popover holds the panel alone.
    const gfx::Rect frame = sheet->view().frame();
    EXPECT_EQ(frame.size(), (gfx::Size{320, 50 + 3 * 44}));
    const gfx::Rect first = sheet->view().convertRectTo(sheet->actionFrame(0), nullptr);
    EXPECT_TRUE(frame.contains(first.center()));
    ASSERT_TRUE(driver->answerAlert("Weight training")) << driver->lastError();
    EXPECT_EQ(answers, std::vector<std::string>{"Weight training"});

    // Nothing around the panel is dimmed: under it, and down to where the 480 points of a
    // popover's usual height would reach, the screen shows as it is.
    askFrom(*home);
    const double top = nav->presentedViewController()->view().frame().y;
    const auto picture = snapshot(*window);
    // The panel is 50 + 3 * 44 = 182 high, so the first point lies 8 below it. The second lies 10
    // short of the 480, and x = 230 is just inside the left edge of a 320 wide panel centred on
    // 384, which starts at 224.
    for (const gfx::Point p : {gfx::Point{384, top + 182 + 8}, gfx::Point{230, top + 470}}) {
        const gfx::Color c = picture->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        // An untouched background of 0.5 may come back as 128 / 255 = 0.502, within the margin; a
        // veil of one fifth black would give 0.4 and fail.
        EXPECT_NEAR(c.green, 0.5, 0.01) << p.x << "," << p.y;
    }
}

TEST_F(SheetInPopoverTest, ALongQuestionAndALongAnswerAreReadWhole) {
    // The question names the session that Replace deletes: none of it may be cut, nor any
    // answer.
    const std::string question =
        "A session is already logged on Wednesday, 16 December 2026. Replace it or combine both?";
    auto sheet =
        std::make_shared<AlertController>(question, "", AlertController::Style::ActionSheet);
    for (const char* title : {"Replace", "Combine both sessions into the one of that day"})
        sheet->addAction({title, AlertAction::Style::Default, nullptr});
    sheet->popoverPresentation().sourceView = &home->view();
    sheet->popoverPresentation().sourceRect = {384, 100, 1, 30};
    home->presentViewController(sheet, false);
    driver->settle();

    ui::testing::LayoutCheck check;
    EXPECT_EQ(ui::testing::describe(check.run(*window)), "");
    const gfx::Rect frame = sheet->view().frame();
    // Three lines of question at 20.4 and two buttons of at least 44 give 61.2 + 88 = 149.2; a
    // question cut to fewer lines could leave the sheet lower than that.
    EXPECT_GE(frame.height, 3 * 20.4 + 2 * 44);
    // A long title must not push the last button out of the sheet.
    EXPECT_TRUE(
        frame.contains(sheet->view().convertRectTo(sheet->actionFrame(1), nullptr).center()));
}

}  // namespace
