/*
 * Checks the help pages and topic lists of the launched program. The first test works through a
 * started display: its client reads the view tree as JSON, posts a tap and a link by view id, and
 * the loop is then advanced so that the program acts before its controllers are inspected. The
 * second test opens the topic screens directly through the screen context and reads the list logic
 * and the article's HTML from the controllers.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/context/ShellOpeners.h"
#include "Classes/shell/HelpController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/TopicsController.h"
#include "Classes/shell/VideoHelpController.h"
#include "Classes/ui/MessageController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/display/Display.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/display/DisplayClient.h"

using nlohmann::json;

namespace {

TEST_F(MyAppTest, TheHomeHelpButtonShowsTheRootPageAndItsVideoLinkThroughTheDisplay) {
    ASSERT_TRUE(launch());
    ui::Display display;
    ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
    DisplayClient client(display);

    json tree = client.tree();
    const json* help = DisplayClient::named(tree, "btnHelp");
    ASSERT_NE(help, nullptr) << tree.dump(1);
    ASSERT_EQ(client.post({{"type", "tap"}, {"view", (*help)["id"]}}), 204);
    loop.advance(1);
    auto* screen = dynamic_cast<HelpController*>(app->navController()->presentedViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->helpTopic(), 1);

    // The nodes found so far belong to the tree read before the tap, so the tree is read again and
    // help is not used after this.
    tree = client.tree();
    const json* page = DisplayClient::find(tree["root"], [](const json& n) {
        return n["kind"] == "web" && n.value("url", "").ends_with("/hlpRoot.html");
    });
    ASSERT_NE(page, nullptr) << tree.dump(1);
    // The page is served to the browser from the bundle.
    EXPECT_EQ(page->value("src", ""), "files/bundle/hlpRoot.html");

    // The link has its own scheme: the program answers it by presenting the video help over the
    // page, and the web view must stay on hlpRoot.html.
    ASSERT_EQ(client.post({{"type", "link"}, {"view", (*page)["id"]}, {"url", "vhlp:"}}), 204);
    loop.advance(1);
    EXPECT_NE(dynamic_cast<VideoHelpController*>(screen->presentedViewController()), nullptr);
    EXPECT_TRUE(screen->webView()->url().ends_with("/hlpRoot.html"));
    display.stop();
}

TEST_F(MyAppTest, TheGlossaryOpensAnArticlePage) {
    ASSERT_TRUE(launch());
    app->navController()->setNavigationBarHidden(false);
    app->screenContext().open.shell.showGlossary();
    loop.advance(1);
    auto* topics = dynamic_cast<TopicsController*>(app->navController()->topViewController());
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->logic().root().name(), "Glossary");
    const KVTopic* first = topics->logic().topicAt(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Aerobic exercise");

    // This is the row read through topicAt(0, 0) above, so the article opened must be "Aerobic
    // exercise".
    ASSERT_TRUE(topics->table()->userSelectRow({0, 0}));
    loop.advance(1);
    app->window()->layoutIfNeeded();
    auto* article = dynamic_cast<MessageController*>(app->navController()->topViewController());
    ASSERT_NE(article, nullptr);
    ASSERT_TRUE(article->msgHtml);
    EXPECT_EQ(article->webView()->html(), *article->msgHtml);
    const std::string html = *article->msgHtml;
    EXPECT_NE(html.find("<title>Aerobic exercise</title>"), std::string::npos);
    // The page's colour and width tags are filled in.
    EXPECT_EQ(html.find("%CLR_"), std::string::npos);
    EXPECT_EQ(html.find("%DEVWD_290"), std::string::npos);

    // Going back to the root first makes sure that the top controller read below is the protein
    // list and not the glossary.
    app->navController()->popToRootViewController(false);
    app->screenContext().open.shell.showProtein();
    loop.advance(1);
    topics = dynamic_cast<TopicsController*>(app->navController()->topViewController());
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->logic().numberOfRows(0), 6);
}

}  // namespace
