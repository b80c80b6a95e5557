#include <gtest/gtest.h>

#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/MessageController.h"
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
        app->showArticle(c.page, c.heading);
        loop.advance(1);
        auto* page = dynamic_cast<MessageController*>(app->navController()->topViewController());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->inNav());
        ASSERT_TRUE(page->msgHtml);
        EXPECT_NE(page->msgHtml->find(c.heading), std::string::npos);
        EXPECT_EQ(page->msgHtml->find("%CLR_"), std::string::npos);
        EXPECT_EQ(page->msgHtml->find("%DEVWD_290"), std::string::npos);
        app->navController()->popViewController(false);
        loop.advance(1);
    }
}

}  // namespace
