/*
 * Checks a web view's loading against a delegate that records each question and each finished
 * load. The fixture starts one page load in SetUp and leaves it pending, so a test chooses whether
 * to run the loop, stop the load or replace it. The tests then look at link clicks, elements
 * replaced by id and the text shown in the window's picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/ScrollView.h"
#include "Platform/ui/WebView.h"
#include "UiTest.h"

using namespace ui;

namespace {

// Keeps links of the page's own scheme and lets the rest load.
class Links : public WebViewDelegate {
  public:
    std::vector<std::string> asked;
    int finished = 0;
    bool shouldStartLoad(WebView&, const std::string& url, NavigationType type) override {
        asked.push_back(url + (type == NavigationType::LinkClicked ? " link" : " other"));
        return url.rfind("kv:", 0) != 0;
    }
    void didFinishLoad(WebView&) override { ++finished; }
};

}  // namespace

class WebViewTest : public UiTest {
  protected:
    void SetUp() override {
        web = std::make_shared<WebView>(gfx::Rect{0, 0, 320, 400});
        window->addSubview(web);
        // Set before the load, since the delegate is asked during loadHTMLString itself and the
        // first test expects that question.
        web->setDelegate(&links);
        web->loadHTMLString("<html><head><title>Day 3</title></head><body></body></html>",
                            "file:///res/");
    }
    Links links;
    std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, LoadAsksFirstAndFinishesOnTheNextTurn) {
    EXPECT_EQ(links.asked, (std::vector<std::string>{"file:///res/ other"}));
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(links.finished, 0);
    loop.runUntilIdle();
    EXPECT_EQ(links.finished, 1);
    EXPECT_EQ(web->title(), "Day 3");
}

// The refused link leaves the title and the count of finished loads (1, from the fixture's page)
// as they were. The allowed one becomes the view's url and raises the count to 2, with the offset
// still at 120.
TEST_F(WebViewTest, LinksOfThePagesSchemeAreInterceptedAndTheOffsetKept) {
    driver->settle();
    web->scrollView().setContentOffset({0, 120});
    ASSERT_TRUE(driver->clickLink(*web, "kv:edit?set=2"));
    EXPECT_EQ(web->title(), "Day 3");
    EXPECT_EQ(links.finished, 1);

    ASSERT_TRUE(driver->clickLink(*web, "https://example.org/help"));
    EXPECT_EQ(links.asked.back(), "https://example.org/help link");
    EXPECT_EQ(web->url(), "https://example.org/help");
    EXPECT_EQ(links.finished, 2);
    EXPECT_EQ(web->scrollView().contentOffset().y, 120);
}

// The stop comes before the loop has had a turn, so the fixture's load is still pending.
TEST_F(WebViewTest, AStoppedLoadDoesNotReportFinishing) {
    web->stopLoading();
    loop.runUntilIdle();
    EXPECT_EQ(links.finished, 0);
}

TEST_F(WebViewTest, AnElementTakesNewContentUntilTheNextLoad) {
    web->loadHTMLString("<p>Time: <a id='lnkWkTime' href='x'>0:10</a> <b id=\"n\">1</b></p>", "");
    loop.runUntilIdle();
    // The two ids are quoted differently in the page, one with single and one with double quotes,
    // and both must be found. An id the page lacks changes nothing.
    web->setInnerHTMLById("lnkWkTime", "0:11 (9:00 - 9:11)");
    web->setInnerHTMLById("missing", "lost");
    EXPECT_EQ(web->currentHTML(),
              "<p>Time: <a id='lnkWkTime' href='x'>0:11 (9:00 - 9:11)</a> <b id=\"n\">1</b></p>");
    web->setInnerHTMLById("n", "2");
    EXPECT_NE(web->currentHTML().find("<b id=\"n\">2</b>"), std::string::npos);
    // The page's own text is what was loaded.
    EXPECT_NE(web->html().find(">0:10<"), std::string::npos);
    web->loadHTMLString("<p>other</p>", "");
    // Checked without running the loop: the replacements are dropped when the new load starts, not
    // when it finishes.
    EXPECT_TRUE(web->innerHTMLById().empty());
}

// The window's own picture (the start snapshot) shows a page given as text by its words, never
// by the file address it was given; a fetched page by its address.
TEST_F(WebViewTest, ThePictureShowsAPagesWordsAndAFetchedPagesAddress) {
    // Each case sets either html or url, and the null one picks the kind of load below.
    const struct {
        const char* html;
        const char* url;
        const char* shown;
    } cases[] = {
        {"<html><head><style>p{}</style></head><body><p>Tip:&nbsp;rest &amp; "
         "drink</p><p>Next<br>line</p></body></html>",
         nullptr, "Tip: rest & drink\nNext\nline"},
        {"<html><head><title>Day 3</title></head><body>Bench</body></html>", nullptr, "Bench"},
        {nullptr, "https://example.org/help", "https://example.org/help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.html)
            web->loadHTMLString(c.html, "file:///res/");
        else
            web->loadRequest(c.url);
        loop.runUntilIdle();
        EXPECT_EQ(web->shownText(), c.shown);
    }
}
