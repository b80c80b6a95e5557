/*
 * Presents alerts and action sheets over a root controller and answers them through the driver, by
 * title or by index. Handlers note the title chosen and whether the root was still presenting
 * something at that moment, so the tests can tell that the alert goes away before its handler
 * runs. Further tests cover refused answers, typing into an alert's text field and sheets shown as
 * popovers on a tablet. The tablet tests change the device profile through static calls and put
 * the phone back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/AlertController.h"
#include "Platform/ui/TextField.h"
#include "UiTest.h"

using namespace ui;

class AlertTest : public UiTest {
  protected:
    void SetUp() override {
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
    }
    // Presents with animation, so it settles the driver before returning; the alert is then ready
    // to be answered. The buttons keep the indexes 0 Cancel, 1 Delete and 2 Keep.
    std::shared_ptr<AlertController> ask(AlertController::Style style) {
        auto alert = std::make_shared<AlertController>("Delete?", "It cannot be undone", style);
        for (auto [title, s] : {std::pair{"Cancel", AlertAction::Style::Cancel},
                                {"Delete", AlertAction::Style::Destructive},
                                {"Keep", AlertAction::Style::Default}}) {
            alert->addAction({title, s, [this](AlertAction& a) {
                                  answers.push_back(a.title);
                                  // Taken inside the handler, because a check after the answer
                                  // could not tell which came first, the dismissal or the handler.
                                  stillShown.push_back(root->presentedViewController() != nullptr);
                              }});
        }
        root->presentViewController(alert, true);
        driver->settle();
        return alert;
    }

    std::shared_ptr<ViewController> root;
    std::vector<std::string> answers;
    std::vector<bool> stillShown;
};

TEST_F(AlertTest, AnswersByTitleOrIndexRunTheHandlerAfterTheAlertHasGone) {
    ask(AlertController::Style::Alert);
    ASSERT_TRUE(driver->answerAlert("Delete")) << driver->lastError();
    EXPECT_EQ(driver->alert(), nullptr);

    ask(AlertController::Style::ActionSheet);
    ASSERT_TRUE(driver->answerAlert(size_t{2}));
    EXPECT_EQ(answers, (std::vector<std::string>{"Delete", "Keep"}));
    EXPECT_EQ(stillShown, (std::vector<bool>{false, false}));
}

TEST_F(AlertTest, UnknownButtonsAndMissingAlertsAreRefused) {
    EXPECT_FALSE(driver->answerAlert("OK"));
    ask(AlertController::Style::Alert);
    EXPECT_FALSE(driver->answerAlert("OK"));
    // Only indexes 0 to 2 exist here. The refusal must leave the alert up and name it by its
    // title, which the next check looks for.
    EXPECT_FALSE(driver->answerAlert(size_t{7}));
    EXPECT_NE(driver->lastError().find("Delete?"), std::string::npos);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AlertTest, AlertTextFieldsCanBeTypedInto) {
    auto alert = std::make_shared<AlertController>("Name", "", AlertController::Style::Alert);
    alert->addTextField([](TextField& f) { f.setPlaceholder("name"); });
    std::string typed;
    // The handler captures the alert by reference; a copy of the shared pointer would make the
    // alert own itself through its action and never be freed.
    alert->addAction({"OK", AlertAction::Style::Default,
                      [&](AlertAction&) { typed = alert->textFields()[0]->text(); }});
    root->presentViewController(alert, false);
    driver->settle();
    ASSERT_TRUE(driver->type(*alert->textFields()[0], "Ann")) << driver->lastError();
    ASSERT_TRUE(driver->answerAlert("OK"));
    EXPECT_EQ(typed, "Ann");
}

TEST_F(AlertTest, SheetOnATabletShowsAsAPopoverOverTheScreen) {
    Device::setProfile(DeviceProfile::tablet768x1024());
    auto sheet = std::make_shared<AlertController>("", "", AlertController::Style::ActionSheet);
    // The answer depends on the device alone at this point, as the sheet has not been presented.
    EXPECT_TRUE(sheet->isPresentedInPopover());
    Device::setProfile(DeviceProfile::phone320x480());
}

TEST_F(AlertTest, ASheetInAPopoverStaysInTheWindowWhenTheTabletTurns) {
    Device::setProfile(DeviceProfile::tablet768x1024());
    Device::setOrientation(InterfaceOrientation::LandscapeLeft);
    window->setFrame(Device::screenBounds());
    // A button at the landscape bar's right end, which the turned window leaves outside.
    auto source = std::make_shared<View>(gfx::Rect{980, 20, 40, 30});
    root->view().addSubview(source);
    auto sheet = std::make_shared<AlertController>("", "", AlertController::Style::ActionSheet);
    sheet->addAction({"Copy", AlertAction::Style::Default, nullptr});
    // The popover is anchored to a view that spans x 980 to 1020, inside the landscape width of
    // 1024 but 212 points past the portrait edge at 768.
    sheet->popoverPresentation().sourceView = source.get();
    sheet->popoverPresentation().sourceRect = source->bounds();
    root->presentViewController(sheet, false);
    driver->settle();
    ASSERT_TRUE(driver->rotate(InterfaceOrientation::Portrait)) << driver->lastError();
    EXPECT_EQ(window->bounds().width, 768);
    // Only the right edge is checked, the side on which following the anchor would carry the sheet
    // out of the window.
    EXPECT_LE(sheet->view().frame().maxX(), 768);
    Device::setProfile(DeviceProfile::phone320x480());
}
