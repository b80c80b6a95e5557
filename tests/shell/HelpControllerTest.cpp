/*
 * Drives the help screen through a simulated device and checks which page it shows, where its
 * links lead and how its sheets close. The fixture presents a HelpController over a plain screen,
 * and the tests tap named buttons or click links in its web view, then compare the addresses, the
 * recorded context calls and the controller left on top. Settings, the network override and the
 * device profile are shared by the process, so the fixture puts them back after a test. Taps and
 * clicks take full effect only once the run loop has been drained, which is why runUntilIdle
 * stands between an action and its checks. The helpers at the top read a page from disk and pick
 * out its title and links with plain string searches.
 */
#include "Classes/shell/HelpController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/entities/AppShared.h"
#include "Classes/shell/HelpLogic.h"
#include "Classes/shell/HelpVideos.h"
#include "Classes/shell/VideoHelpController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/MailComposeViewController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The page a file address points at.
std::string helpFileText(const std::string& url) {
    // An address without this scheme, the empty one included, gives an empty text. A file that
    // cannot be opened does too, so callers notice it by the missing title.
    const std::string scheme = "file://";
    if (url.rfind(scheme, 0) != 0) return {};
    std::ifstream in(url.substr(scheme.size()));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes what lies between the two title tags, 7 being the length of the opening one. In
// "<title>Welcome</title>" the opening tag is at 0 and the closing one at 14, so 14 - 0 - 7 = 7
// characters are taken. A missing tag, or a closing one that comes first, gives an empty title.
std::string helpPageTitle(const std::string& page) {
    const auto open = page.find("<title>");
    const auto close = page.find("</title>");
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return page.substr(open + 7, close - open - 7);
}

// Collects the values of the href attributes in page order, keeping duplicates. Only double-quoted
// values in exactly this spelling are found.
std::vector<std::string> helpPageLinks(const std::string& page) {
    std::vector<std::string> links;
    const std::string href = "href=\"";
    // The loop header has no step of its own: the body moves the position past the attribute's
    // opening quote, so the next search cannot find the same attribute again.
    for (auto at = page.find(href); at != std::string::npos; at = page.find(href, at)) {
        at += href.size();
        const auto end = page.find('"', at);
        // A value without a closing quote ends the search; the links found before it are kept.
        if (end == std::string::npos) break;
        links.push_back(page.substr(at, end - at));
    }
    return links;
}

class HelpControllerTest : public ::testing::Test {
  protected:
    // The context is a member and so exists before this body runs. The profile and the layout
    // types are in place before a test presents its first screen.
    HelpControllerTest() {
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        KVLayoutTypes::registerAll();
    }
    // These three are process-wide and would otherwise leak into the next test. The body runs
    // while the context is still alive, since members are destroyed after it.
    ~HelpControllerTest() override {
        net::NetworkStatus::setOverride(std::nullopt);
        fnd::Settings::shared().replace({});
        ui::Device::setProfile(ui::DeviceProfile::phone320x480());
    }

    // The help screen presented over a plain screen, as the application presents it.
    HelpController& present(int topic) {
        // A new plain screen is shown on each call, so a test may present the help screen
        // repeatedly in a loop without stacking one on the other.
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.navController()->presentViewController(
            std::make_shared<HelpController>(ctx.context(), topic), false);
        // The presentation is finished here, before the presented controller is asked for.
        ctx.loop().runUntilIdle();
        auto* help = dynamic_cast<HelpController*>(ctx.navController()->presentedViewController());
        EXPECT_NE(help, nullptr);
        return *help;
    }
    ui::Button& button(const std::string& name) {
        auto* b = dynamic_cast<ui::Button*>(ctx.driver().find(name));
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
};

TEST_F(HelpControllerTest, EachTopicShowsItsPageAndAnEmptyOneStillClosesAndWrites) {
    fnd::Settings::shared().replace({{"supportMail", "help@example.com"}});
    // Topics 0 and 6 stand for those without a page: the web view must then hold neither an
    // address nor text, while the title and both buttons work as usual.
    const struct {
        int topic;
        const char* page;  // nullptr: no page
        const char* title;
    } cases[] = {{1, "hlpRoot", "Welcome"},
                 {84, "hlpGPS", "GPS tracking"},
                 {0, nullptr, ""},
                 {6, nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        ctx.clearCalls();
        HelpController& help = present(c.topic);
        const std::string url = help.webView()->url();
        if (c.page) {
            EXPECT_EQ(url, "file://" + fnd::Bundle::main().path(c.page, "html")->string());
            EXPECT_EQ(helpPageTitle(helpFileText(url)), c.title);
        } else {
            EXPECT_TRUE(url.empty()) << url;
            EXPECT_TRUE(help.webView()->html().empty());
        }
        EXPECT_EQ(dynamic_cast<ui::Label*>(ctx.driver().find("lblName"))->text(), "Help");

        ASSERT_TRUE(ctx.driver().tap(button("btnEmail")));
        ctx.loop().runUntilIdle();
        auto* mail = dynamic_cast<ui::MailComposeViewController*>(help.presentedViewController());
        ASSERT_NE(mail, nullptr);
        // The mail sheet has to be gone before the close button is tapped, because the last check
        // expects nothing at all to be left presented over the plain screen.
        mail->userCancel();
        ctx.loop().runUntilIdle();
        EXPECT_EQ(help.presentedViewController(), nullptr);

        ASSERT_TRUE(ctx.driver().tap(button("btnClose")));
        ctx.loop().runUntilIdle();
        EXPECT_EQ(ctx.navController()->presentedViewController(), nullptr);
    }
}

// Walks the topics from 0 to 99 and skips those without a page name. For the rest the page must
// exist, have a title, use the style sheet and link only to pages in the bundle.
TEST_F(HelpControllerTest, EveryTopicWithHelpHasItsPageWithWorkingLinks) {
    int pages = 0;
    for (int topic = 0; topic < 100; ++topic) {
        const auto name = HelpLogic::pageName(topic);
        if (!name) continue;
        SCOPED_TRACE(*name);
        ++pages;
        const auto url = HelpLogic::pageUrl(topic);
        ASSERT_TRUE(url);
        const std::string page = helpFileText(*url);
        EXPECT_FALSE(helpPageTitle(page).empty());
        EXPECT_NE(page.find("help.css"), std::string::npos);
        for (const std::string& link : helpPageLinks(page)) {
            if (link.find(':') != std::string::npos) continue;  // the application's own links
            // The bundle looks a file up by name and extension, so the link is split at its first
            // dot: "hlpTools.html" becomes "hlpTools" and "html".
            const std::string target = link.substr(0, link.find('.'));
            EXPECT_TRUE(fnd::Bundle::main().path(target, link.substr(link.find('.') + 1))) << link;
        }
    }
    // Topics without a name are skipped silently, so without this count a topic that lost its page
    // would go unnoticed. Adding or removing a help page means changing the number.
    EXPECT_EQ(pages, 36);
}

TEST_F(HelpControllerTest, LinksOpenVideosMoviesAndTheManualOrLoad) {
    // The table below keeps only a pointer to this text, so the string must outlive it.
    const std::string tools = "file://" + fnd::Bundle::main().path("hlpTools", "html")->string();
    const struct {
        const char* link;
        bool reachable;
        const char* call;  // what the screen asked for; nullptr: nothing
        std::vector<std::string> args;
        bool loads;
    } cases[] = {
        {"vqckstrt:2", true, "playIntroMovie", {"30"}, false},
        {"vqckstrt:", true, "playIntroMovie", {"10"}, false},
        {"vqckstrt:x", true, "playIntroMovie", {"10"}, false},
        {"getman:", true, "getManual", {}, false},
        {"appstore:", false, "showConnectionError", {}, false},
        {"appstore:", true, nullptr, {}, false},
        {tools.c_str(), true, nullptr, {}, true},
    };
    // A number after "vqckstrt:" selects the movie's argument, 2 giving "30", while a missing or
    // unreadable number gives "10". The store link needs the network: offline it reports the
    // connection error, online it makes none of the three calls. Only the link to a bundled page
    // is loaded by the web view.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        net::NetworkStatus::setOverride(c.reachable);
        HelpController& help = present(1);
        const std::string before = help.webView()->url();
        // Forgets what presenting the screen recorded, so that the counts below belong to the
        // click alone.
        ctx.clearCalls();
        // The result says whether the web view goes on to load the link; false means the screen
        // dealt with it itself.
        EXPECT_EQ(help.webView()->userClickLink(c.link), c.loads);
        ctx.loop().runUntilIdle();
        // The calls that were not expected are checked too, so a link that does its own work and
        // another's fails.
        for (const char* asked : {"playIntroMovie", "getManual", "showConnectionError"}) {
            if (!c.call || std::string(asked) != c.call) {
                EXPECT_FALSE(ctx.called(asked)) << asked;
            }
        }
        if (c.call) {
            ASSERT_EQ(ctx.callsNamed(c.call).size(), 1u);
            EXPECT_EQ(ctx.callsNamed(c.call)[0].args, c.args);
        }
        EXPECT_EQ(help.webView()->url(), c.loads ? std::string(c.link) : before);
        EXPECT_EQ(help.presentedViewController(), nullptr);
    }
}

TEST_F(HelpControllerTest, TheVideoListHasFourLinkedRowsAndClosesBackToTheHelpPage) {
    fnd::Settings::shared().replace({{"helpVideoUrl", "https://videos.example"}});
    HelpController& help = present(1);
    const std::string page = help.webView()->url();
    ASSERT_FALSE(help.webView()->userClickLink("vhlp:"));
    ctx.loop().runUntilIdle();
    auto* videos = dynamic_cast<VideoHelpController*>(help.presentedViewController());
    ASSERT_NE(videos, nullptr);
    // The title label may lie directly in the view or one level deeper, inside a bar for instance,
    // so both levels are searched.
    bool titled = false;
    for (const auto& sub : videos->view().subviews()) {
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()))
            titled |= sub->identifier() == "lblName" && label->text() == "YouTube";
        for (const auto& inner : sub->subviews()) {
            if (auto* label = dynamic_cast<ui::Label*>(inner.get()))
                titled |= inner->identifier() == "lblName" && label->text() == "YouTube";
        }
    }
    EXPECT_TRUE(titled);

    ui::TableView& table = *videos->table();
    ASSERT_EQ(table.numberOfRows(0), HelpVideos::kCount);
    // The application object is shared and may already hold addresses opened earlier, so only the
    // growth from here on is compared.
    const size_t opened = ui::Application::shared().openedURLs().size();
    for (int row = 0; row < HelpVideos::kCount; ++row) {
        SCOPED_TRACE(row);
        ui::TableViewCell* cell = ctx.driver().cellAt(table, {0, row});
        ASSERT_NE(cell, nullptr);
        auto* title = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(1));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), HelpVideos::title(row));
        // The title must be a real text and not the key it is looked up by, which for row 0 would
        // be "vhlp0Hdr".
        EXPECT_NE(title->text(), "vhlp" + std::to_string(row) + "Hdr");
        auto* web = dynamic_cast<ui::WebView*>(
            cell->contentView().viewWithTag(VideoHelpController::kVideoPageTag));
        ASSERT_NE(web, nullptr);
        const auto links = helpPageLinks(web->html());
        // The expected address is the helpVideoUrl setting, a slash and the row's localized id.
        const std::string video =
            "https://videos.example/" +
            fnd::Bundle::main().localizedString("vhlp" + std::to_string(row) + "Id");
        ASSERT_EQ(links, std::vector<std::string>{video});
        EXPECT_EQ(web->html().find("shockwave"), std::string::npos);
        // Following it hands the video to the system's browser; the row keeps its page.
        EXPECT_FALSE(web->userClickLink(video));
        EXPECT_EQ(ui::Application::shared().openedURLs().back(), video);
    }
    // One address per row: a click that opened its video twice would pass the checks in the loop
    // but fail here.
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened + HelpVideos::kCount);

    ASSERT_TRUE(ctx.driver().tap(button("btnSave")));
    ctx.loop().runUntilIdle();
    EXPECT_EQ(help.presentedViewController(), nullptr);
    // Closing the list takes away only the list; the help screen stays presented with the page it
    // had before.
    EXPECT_EQ(ctx.navController()->presentedViewController(), &help);
    EXPECT_EQ(help.webView()->url(), page);
}

// Relies on the fixture having emptied the shared settings after the test before, so helpVideoUrl
// is not set here. The rows still produce a page, only without a link.
TEST_F(HelpControllerTest, WithoutTheVideoSettingTheRowsHaveNoLink) {
    for (int row = 0; row < HelpVideos::kCount; ++row) {
        EXPECT_FALSE(HelpVideos::address(row));
        EXPECT_TRUE(helpPageLinks(HelpVideos::page(row)).empty());
    }
}

TEST_F(HelpControllerTest, TheQuestionToTheSupportGoesToBothAddresses) {
    // The spaces around the list and after the comma are deliberate: they must not end up in the
    // addresses.
    fnd::Settings::shared().replace({{"supportMail", " one@example.com, two@example.com "}});
    HelpController& help = present(1);
    ASSERT_TRUE(ctx.driver().tap(button("btnEmail")));
    ctx.loop().runUntilIdle();
    auto* mail = dynamic_cast<ui::MailComposeViewController*>(help.presentedViewController());
    ASSERT_NE(mail, nullptr);
    // Copied before the sheet is cancelled, so the checks do not depend on how long the sheet
    // lives.
    const ui::MailMessage message = mail->message();
    EXPECT_EQ(message.to, (std::vector<std::string>{"one@example.com", "two@example.com"}));
    EXPECT_EQ(message.subject, "Kalvora Pro iPhone Question");
    EXPECT_TRUE(message.body.empty());
    mail->userCancel();
    ctx.loop().runUntilIdle();
    EXPECT_EQ(help.presentedViewController(), nullptr);

    // No mail account: the user is told, nothing opens.
    ctx.canSendMail = false;
    ctx.clearCalls();
    ASSERT_TRUE(ctx.driver().tap(button("btnEmail")));
    ctx.loop().runUntilIdle();
    EXPECT_TRUE(ctx.called("canSendMail_showError"));
    EXPECT_EQ(help.presentedViewController(), nullptr);
}

}  // namespace
