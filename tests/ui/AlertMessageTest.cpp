/*
 * Shows alerts with long messages and checks both their layout and the ways they can be answered.
 * The fixture puts a root controller in the window and starts a display with a client on it, and
 * the alert is then presented and settled through the driver. Events posted by the client take
 * effect once the loop has run, and the chosen titles collect in one list that the tests compare.
 * A message that fits must leave its buttons below it, while one that does not must turn the alert
 * into something that scrolls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/AlertController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;
using nlohmann::json;

namespace {

// An alert whose message takes `words` words, with a Cancel and a Replace button, shown through
// the display.
class AlertMessageTest : public UiTest {
  protected:
    void SetUp() override {
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    // Undoes the set-up in reverse, since the client was built on the display and should go before
    // it stops. It also runs when the start failed, and resetting a client that was never made
    // does nothing.
    void TearDown() override {
        client.reset();
        display.stop();
    }
    std::shared_ptr<AlertController> ask(int words) {
        std::string message;
        // The space goes before every word but the first, so 20 words give 20 x 8 + 19 = 179
        // characters with no blank at either end.
        for (int i = 0; i < words; ++i) message += (i ? " " : "") + std::string("received");
        auto alert = std::make_shared<AlertController>("Replace data?", message,
                                                       AlertController::Style::Alert);
        for (const char* title : {"Cancel", "Replace"}) {
            alert->addAction({title, AlertAction::Style::Default,
                              [this](AlertAction& a) { answers.push_back(a.title); }});
        }
        root->presentViewController(alert, false);
        driver->settle();
        return alert;
    }
    // Measured from a single letter, so the tests count lines in the font's own height and not in
    // a fixed number of points.
    static double lineHeightOf13() {
        TextStyle style;
        style.font = gfx::Font::system(13);
        return measureText("x", style, 0).height;
    }

    std::shared_ptr<ViewController> root;
    Display display;
    std::unique_ptr<DisplayClient> client;
    std::vector<std::string> answers;
};

}  // namespace

TEST_F(AlertMessageTest, AFiveLineMessageIsDrawnWholeAboveTheButtons) {
    // Five lines of the 250-point message box.
    auto alert = ask(20);
    TextStyle style;
    style.font = gfx::Font::system(13);
    style.lines = 0;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    const gfx::Rect message = alert->messageFrame();
    const double needed = measureText(alert->message(), style, message.width).height;
    // Makes sure the text really wraps to five lines at the frame's width; with a shorter text the
    // two checks below would prove little.
    ASSERT_GE(needed, 5 * lineHeightOf13());
    EXPECT_GE(message.height, needed);
    EXPECT_GE(alert->actionFrame(0).y, message.maxY());

    const json tree = client->tree();
    const auto* shown =
        DisplayClient::find(tree["root"], [](const json& n) { return n.contains("alert"); });
    ASSERT_TRUE(shown);
    // The frame is listed as x, y, width, height, and index 1 is Replace because it was added
    // second.
    const auto& f = (*shown)["alert"]["actions"][1]["frame"];
    EXPECT_EQ(f[1].get<double>(), alert->actionFrame(1).y);
    EXPECT_EQ(f[3].get<double>(), 44);
    // A finger where the tree says the button is answers with it.
    ASSERT_EQ(client->post({{"type", "tap"},
                            {"x", f[0].get<double>() + f[2].get<double>() / 2},
                            {"y", f[1].get<double>() + 22}}),
              204);
    loop.runUntilIdle();
    EXPECT_EQ(answers, std::vector<std::string>{"Replace"});
}

TEST_F(AlertMessageTest, AMessageTallerThanTheWindowScrollsToItsButtonsWhichAnswerByTitle) {
    auto alert = ask(120);
    auto* box = dynamic_cast<ScrollView*>(&alert->view());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isScrollEnabled());
    EXPECT_GT(alert->actionFrame(1).maxY(), window->frame().height);

    ASSERT_EQ(client->post({{"type", "answer"}, {"title", "Replace"}}), 204);
    loop.runUntilIdle();
    EXPECT_EQ(answers, std::vector<std::string>{"Replace"});
    ask(120);
    // An unknown title gets the same 204 as a known one, so the status says nothing about the
    // answer. The list stays as it was and the alert remains up, which lets the driver answer it
    // with Cancel below.
    EXPECT_EQ(client->post({{"type", "answer"}, {"title", "Delete"}}), 204);
    loop.runUntilIdle();
    EXPECT_EQ(answers, std::vector<std::string>{"Replace"});
    ASSERT_TRUE(driver->answerAlert("Cancel")) << driver->lastError();
    EXPECT_EQ(answers, (std::vector<std::string>{"Replace", "Cancel"}));
}
