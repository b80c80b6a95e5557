/*
 * Checks the layout of action sheets at both extremes, one with more buttons than the screen can
 * hold and one with just two. The tall sheet is first measured directly, then scrolled and tapped
 * through a display client, so the positions the display works with must agree with the sheet's
 * own. Posted events need a run of the loop before their effect can be read.
 */
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/AlertController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;
using nlohmann::json;

TEST_F(UiTest, ActionSheetTallerThanTheScreenScrollsToItsLastButton) {
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    auto sheet =
        std::make_shared<AlertController>("Exercise", "", AlertController::Style::ActionSheet);
    std::vector<std::string> answers;
    for (int i = 0; i < 12; ++i) {
        sheet->addAction({"Choice " + std::to_string(i), AlertAction::Style::Default,
                          [&answers](AlertAction& a) { answers.push_back(a.title); }});
    }
    root->presentViewController(sheet, false);
    driver->settle();
    auto* box = dynamic_cast<ScrollView*>(&sheet->view());
    ASSERT_TRUE(box);
    // 50 points of title (no room for the message it lacks) and 12 rows of 44 under the status
    // bar, with margins of 10.
    EXPECT_TRUE(box->isScrollEnabled());
    // That is 618 points of content in a window 480 high, which leaves 618 - 480 = 138 points to
    // scroll.
    EXPECT_EQ(box->contentSize().height, 20 + 10 + 50 + 12 * 44 + 10);

    Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    DisplayClient client(display);
    const json tree = client.tree();
    const auto* shown =
        DisplayClient::find(tree["root"], [](const json& n) { return n.contains("alert"); });
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)["scrolls"], true);
    // Asks for far more than the 138 points there are, so the offset checked next also shows that
    // scrolling stops at the end of the content.
    ASSERT_EQ(client.post({{"type", "scroll"}, {"view", (*shown)["id"]}, {"dx", 0}, {"dy", 1000}}),
              204);
    loop.runUntilIdle();
    EXPECT_EQ(box->contentOffset().y, 138);
    // The last row lies at 30 + 50 + 11 x 44 in the content, 138 points scrolled away.
    ASSERT_EQ(client.post({{"type", "tap"}, {"x", 160}, {"y", 30 + 50 + 11 * 44 - 138 + 22}}), 204);
    // The tap lands at 30 + 50 + 484 - 138 + 22 = 448, the middle of a row that now spans 426 to
    // 470, just above the bottom margin.
    loop.runUntilIdle();
    EXPECT_EQ(answers, std::vector<std::string>{"Choice 11"});
}

TEST_F(UiTest, ASheetWithoutTitleOrMessageIsItsButtonsAlone) {
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    auto sheet = std::make_shared<AlertController>("", "", AlertController::Style::ActionSheet);
    for (const char* title : {"Start", "Cancel"})
        sheet->addAction({title, AlertAction::Style::Default, nullptr});
    root->presentViewController(sheet, false);
    // Frames are read only after the layout has settled; in a window 480 high the first row then
    // starts at 480 - 10 - 88 = 382.
    driver->settle();
    // Two rows of 44 above the bottom margin of 10, nothing above them.
    EXPECT_EQ(sheet->actionFrame(0).y, window->frame().height - 10 - 2 * 44);
    EXPECT_EQ(sheet->messageFrame().height, 0);
}
