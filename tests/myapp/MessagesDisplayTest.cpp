/*
 * Checks message pages through the tree the display's client reads: one pushed from plain text,
 * then one presented as a dialog and closed by a posted link event. The version of each tree goes
 * into the next request, which ties every read to the state before it. What the delegate gathered
 * is then compared with the dialog's own state and with what the tree still shows.
 */
#include <gtest/gtest.h>

#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/MessageController.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

class MessagesDisplayTest : public MyAppDisplayTest {
  protected:
    const json* web(const json& tree) {
        return DisplayClient::find(tree["root"],
                                   [](const json& n) { return n.value("kind", "") == "web"; });
    }
};

class Owner : public KVMessageDelegate {
  public:
    // The result is read while the dialog reports its closing; kept in a list, a second report
    // would show up as an extra element.
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

TEST_F(MessagesDisplayTest, APushedTextAndAModalMessageClosedByItsLink) {
    const json home = client->tree();
    // Pushed from a screen with a navigation bar, which shows the page's title.
    app->navController()->setNavigationBarHidden(false);
    app->showMessage("First line\nsecond line", "Notes");
    loop.advance(1);
    json tree = client->tree(home["version"].get<std::uint64_t>());
    // The node found lies inside tree, so page must not be used once tree is assigned again
    // further down.
    const json* page = web(tree);
    ASSERT_NE(page, nullptr) << tree.dump(1);
    EXPECT_NE((*page)["html"].get<std::string>().find("First line<br>second line"),
              std::string::npos);
    EXPECT_NE(tree.dump().find("\"Notes\""), std::string::npos);

    // Declared before the dialog, which is handed its plain address, so that the dialog's
    // reference goes first even when an assertion leaves the test early.
    Owner owner;
    auto message = MessageController::initWithTitleHtmlText(
        app->screenContext(), "Question", "<body><a href='end:ok'>OK</a></body>", 0);
    message->setMessageDelegate(&owner);
    app->navController()->presentViewController(message, true);
    loop.advance(1);
    tree = client->tree(tree["version"].get<std::uint64_t>());
    // Searching by the link as well as the kind keeps the pushed page's web node from being taken
    // for the dialog's.
    const json* modal = DisplayClient::find(tree["root"], [](const json& n) {
        return n.value("kind", "") == "web" &&
               n.value("html", "").find("end:ok") != std::string::npos;
    });
    ASSERT_NE(modal, nullptr) << tree.dump(1);

    ASSERT_EQ(client->post({{"type", "link"}, {"view", (*modal)["id"]}, {"url", "end:ok"}}), 204);
    loop.advance(1);
    EXPECT_EQ(owner.results, std::vector<int>{2});
    EXPECT_EQ(message->endLink(), "end:ok");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    // The test's own reference must go before the last read, or the test itself would keep the
    // dialog alive.
    message.reset();
    tree = client->tree(tree["version"].get<std::uint64_t>());
    EXPECT_EQ(tree.dump().find("end:ok"), std::string::npos);
}

}  // namespace
