/*
 * Opens the built-in articles through the shell's opener and inspects the page that lands on top
 * of the navigation stack. The tests read the finished HTML and the web view's colour rather than
 * pixels.
 */
#include <gtest/gtest.h>

#include "Classes/context/ShellOpeners.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/MessageController.h"
#include "Platform/ui/WebView.h"
#include "tests/myapp/MyAppTest.h"

namespace {

class ArticlesTest : public MyAppTest {};

TEST_F(ArticlesTest, EachArticleIsPushedAsAPageWithItsTagsFilledIn) {
    ASSERT_TRUE(launch());
    struct Case {
        const char* page;
        const char* heading;
    };
    const Case cases[] = {{"abcMs", "Strength training basics"},
                          {"abcFat", "Cardio and fat loss"},
                          {"abcPlyo", "Plyometrics"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The heading passed here must turn up in the page's HTML below.
        app->screenContext().open.shell.showArticle(c.page, c.heading);
        loop.advance(1);
        auto* page = dynamic_cast<MessageController*>(app->navController()->topViewController());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->inNav());
        ASSERT_TRUE(page->msgHtml);
        EXPECT_NE(page->msgHtml->find(c.heading), std::string::npos);
        // A tag left in the text would mean its colour or device width was not filled in.
        EXPECT_EQ(page->msgHtml->find("%CLR_"), std::string::npos);
        EXPECT_EQ(page->msgHtml->find("%DEVWD_290"), std::string::npos);
        // Popped without animation, so that the next article starts from the same stack.
        app->navController()->popViewController(false);
        loop.advance(1);
    }
}

// In the dark scheme the article's text is white: its page must not lie on a white ground.
TEST_F(ArticlesTest, AnArticleLiesOnTheScreensBackgroundInTheDarkScheme) {
    ASSERT_TRUE(launch());
    app->prefs().userInfos[0]->scheme = 3;
    // The scheme is changed and the theme reloaded before the article opens, so the page is built
    // with the dark colours.
    app->reloadTheme();
    app->screenContext().open.shell.showArticle("abcMs", "Strength training basics");
    loop.advance(1);
    auto* page = dynamic_cast<MessageController*>(app->navController()->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->msgHtml && page->webView());
    EXPECT_NE(page->msgHtml->find("color:white"), std::string::npos);
    // An alpha under one half lets the screen's own background show through the web view.
    EXPECT_LT(page->webView()->backgroundColor().alpha, 0.5);
}

}  // namespace
