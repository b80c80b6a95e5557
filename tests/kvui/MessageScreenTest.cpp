/*
 * Runs the complete message screen in a test application: layout on several devices, choice of
 * content, link handling and the switch that turns a message off. A test sets the device profile,
 * builds a context, creates a MessageController and sets its public fields, and only then shows
 * it, because the fields are read when the screen is built. Input goes through the driver, and
 * results are read from the views, the owner's event list and the calls recorded by the context.
 * The profile and the layout folder are global, so tests set what they depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/data/KVModel.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/MessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::TestScreenContext;

// Records both delegate calls in one list, so their order can be checked too. The shown= part
// tells whether the dialog was still presented at the moment of the call.
class ScreenOwner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        events.push_back("closed " + std::to_string(dialog.messageResult()) +
                         " shown=" + std::to_string(dialog.presentingViewController() != nullptr));
    }
    void kvMessageNeedHtml(KVMessageController& dialog) override { events.push_back("needHtml"); }
    std::vector<std::string> events;
};

// Shows the message over an empty screen, as the application presents it.
void present(TestScreenContext& ctx, const std::shared_ptr<MessageController>& message) {
    // The dialog needs a controller to be presented from, hence the empty screen first. Settling
    // afterwards lets layout finish before frames are read.
    ctx.show(std::make_shared<ui::ViewController>());
    ctx.navController()->presentViewController(message, false);
    ctx.driver().settle();
}

// The text between <body> and </body> of the page.
std::string bodyOf(const std::string& html) {
    const auto start = html.find("<body>");
    const auto end = html.find("</body>");
    // The marker separates a page with no body at all, as when an address is loaded, from a page
    // whose body is empty, which gives "".
    if (start == std::string::npos || end == std::string::npos) return "<no body>";
    // The 6 is the length of "<body>". Only a tag without attributes is recognised.
    std::string body = html.substr(start + 6, end - start - 6);
    // The cast matters for text outside ASCII: std::isspace is undefined for negative values,
    // which a plain char may hold.
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.front())))
        body.erase(0, 1);
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back()))) body.pop_back();
    return body;
}

// The result is in the superview's coordinates, so it compares directly only between views with
// the same parent.
double bottom(const ui::View& v) {
    return v.frame().y + v.frame().height;
}

class MessageScreen : public testing::Test {
  protected:
    // The project's view types must be known to the loader before a layout that names them is
    // read.
    void SetUp() override { KVLayoutTypes::registerAll(); }
};

// The web view ends above whatever is shown: 55 points for the buttons, 50 more for the switch or
// error line, and 20 more on a notched phone. Yes and No with a switch on a notched phone
// therefore give 55 + 50 + 20 = 125. The title shows only for the plain text on the two phones; on
// the tablet, and wherever Yes and No appear, it is hidden and its text is empty.
TEST_F(MessageScreen, FitsTheShownPartsOnEachDevice) {
    enum Parts { kTextOnly, kYesNo, kYesNoSwitch, kErrorLine };
    const struct {
        const char* device;
        ui::DeviceProfile profile;
        Parts parts;
        bool title;
        double webBottomFromEnd;  // points between the web view's bottom and the screen's
    } cases[] = {
        {"phone", ui::DeviceProfile::phone375x667(), kTextOnly, true, 0},
        {"notched", ui::DeviceProfile::notchedPhone375x812(), kTextOnly, true, 20},
        {"tablet", ui::DeviceProfile::tablet768x1024(), kTextOnly, false, 0},
        {"phone", ui::DeviceProfile::phone375x667(), kYesNo, false, 55},
        {"notched", ui::DeviceProfile::notchedPhone375x812(), kYesNo, false, 75},
        {"phone", ui::DeviceProfile::phone375x667(), kYesNoSwitch, false, 105},
        {"notched", ui::DeviceProfile::notchedPhone375x812(), kYesNoSwitch, false, 125},
        {"phone", ui::DeviceProfile::phone375x667(), kErrorLine, false, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " parts " + std::to_string(c.parts));
        ui::Device::setProfile(c.profile);
        TestScreenContext ctx(KV_BUNDLE_DIR);
        auto message = MessageController::initWithTitleText(ctx.context(), "Note", "text", 0);
        // Yes and No start out hidden, so each case with buttons has to show them.
        if (c.parts != kTextOnly) message->btnYesHidden = message->btnNoHidden = false;
        if (c.parts == kYesNoSwitch) message->switchHidden = false;
        if (c.parts == kErrorLine) message->lblErrorHidden = false;
        present(ctx, message);

        const auto& screen = message->view();
        EXPECT_EQ(!message->lblTitle()->isHidden(), c.title);
        EXPECT_EQ(message->lblTitle()->text(), c.title ? "Note" : "");
        EXPECT_EQ(message->btnClose()->title(ui::StateNormal), "Close");
        EXPECT_DOUBLE_EQ(screen.frame().height - bottom(*message->webView()), c.webBottomFromEnd);
        if (c.parts == kTextOnly) continue;
        // No closes up into the Close button's place; Yes keeps its own.
        EXPECT_EQ(message->btnNo()->frame(), message->btnDismiss()->frame());
        EXPECT_LT(message->btnYes()->frame().x, message->btnNo()->frame().x);
        EXPECT_TRUE(message->btnDismiss()->isHidden());
        // The buttons stand 8 points above the bottom edge, and 20 higher on a notched phone.
        EXPECT_DOUBLE_EQ(bottom(*message->btnNo()),
                         screen.frame().height - 8 - (c.profile.isNotched ? 20 : 0));
        const bool error = c.parts == kErrorLine;
        // A visible error line blocks Yes: it is disabled and dimmed to 0.75, while in the other
        // cases it stays fully opaque.
        EXPECT_EQ(message->btnYes()->isEnabled(), !error);
        EXPECT_DOUBLE_EQ(message->btnYes()->alpha(), error ? 0.75 : 1.0);
        EXPECT_EQ(message->lblError()->isHidden(), !error);
    }
}

TEST_F(MessageScreen, TheBottomBorderShowsForMessagesWithAnId) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    // Id 0 means the message has no id, and the border is then hidden. With id 12 it must line up
    // with the web view's lower edge.
    for (int idn : {0, 12}) {
        TestScreenContext ctx(KV_BUNDLE_DIR, {.scheme = 3});
        auto message = MessageController::initWithTitleText(ctx.context(), "", "text", idn);
        present(ctx, message);
        EXPECT_EQ(message->imvBtmMsgBorder()->isHidden(), idn == 0);
        if (idn != 0) {
            EXPECT_DOUBLE_EQ(bottom(*message->imvBtmMsgBorder()), bottom(*message->webView()));
        }
    }
}

// Loads an altered copy of the layout from which the Close button was cut, then compares button
// frames with those of the full layout. The controller has to cope with a null btnDismiss and
// leave No where the design puts it, whether or not Yes is shown.
TEST_F(MessageScreen, AnAbsentButtonKeepsItsPlace) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    TestScreenContext ctx(KV_BUNDLE_DIR);
    kvtest::TempDir layouts;
    auto design = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(KV_BUNDLE_DIR) / "layouts" / "Message.json"));
    auto& views = design["root"]["subviews"];
    for (auto it = views.begin(); it != views.end(); ++it)
        if ((*it)["name"] == "btnDismiss") {
            // Erasing invalidates the iterator, so the loop must stop right here.
            views.erase(it);
            break;
        }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader is pointed at its folder.
    std::ofstream(layouts.path() / "Message.json") << design.dump();
    ui::LayoutLoader::setFolder(layouts.path().string());

    // Keeps the dismissed messages alive, because their frames are compared only after the
    // reference has been laid out.
    std::vector<std::shared_ptr<MessageController>> messages;
    for (bool yesShown : {true, false}) {
        auto message = MessageController::initWithTitleText(ctx.context(), "", "text", 0);
        message->btnYesHidden = !yesShown;
        message->btnNoHidden = false;
        present(ctx, message);
        EXPECT_EQ(message->btnDismiss(), nullptr);
        ctx.navController()->dismissViewController(false);
        ctx.driver().settle();
        messages.push_back(message);
    }
    // The folder is a global setting. It goes back to the bundle's layouts for the reference below
    // and for tests that run later.
    ui::LayoutLoader::setFolder(std::string(KV_BUNDLE_DIR) + "/layouts");
    auto reference = MessageController::initWithTitleText(ctx.context(), "", "text", 0);
    // With all three buttons visible nothing closes up, so these frames are the places given by
    // the design.
    reference->btnYesHidden = reference->btnNoHidden = reference->btnDismissHidden = false;
    ctx.navController()->presentViewController(reference, false);
    ctx.driver().settle();
    // No never moves into the place of the Close button the layout lacks.
    for (const auto& message : messages)
        EXPECT_EQ(message->btnNo()->frame(), reference->btnNo()->frame());
    EXPECT_EQ(messages[0]->btnYes()->frame(), reference->btnYes()->frame());
}

// An address wins over HTML, and HTML wins over text. Plain text is escaped and its line breaks
// become <br>, so "a < b" arrives as "a &lt; b". The viewport takes viewPortWidth, or the device's
// 375 when that is 0. With none of the three set, the page is still built, with an empty body.
TEST_F(MessageScreen, ContentIsTheAddressElseTheHtmlElseTheText) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    TestScreenContext ctx(KV_BUNDLE_DIR);
    const struct {
        std::optional<std::string> url, html, text;
        int viewPort;
        std::string loadedUrl, body, viewport;
    } cases[] = {
        {"https://example.com/a", "<b>x</b>", "t", 0, "https://example.com/a", "<no body>", ""},
        {std::nullopt, "<html><body>page</body></html>", "t", 0, "", "page", ""},
        {std::nullopt, std::nullopt, "one\ntwo", 0, "", "one<br>two", "width=375,"},
        {std::nullopt, std::nullopt, "a < b & c > d", 320, "", "a &lt; b &amp; c &gt; d",
         "width=320,"},
        {std::nullopt, std::nullopt, std::nullopt, 0, "", "", "width=375,"},
    };
    for (const auto& c : cases) {
        auto message = MessageController::initInNavWithTitleText(ctx.context(), "Page", "");
        message->url = c.url;
        message->msgHtml = c.html;
        message->msgText = c.text;
        message->viewPortWidth = c.viewPort;
        ctx.show(message);
        auto* web = message->webView();
        if (!c.loadedUrl.empty()) {
            EXPECT_EQ(web->url(), c.loadedUrl);
            // Loading by address must leave no HTML behind, although this case sets msgHtml and
            // msgText as well.
            EXPECT_EQ(web->html(), "");
        } else {
            EXPECT_EQ(bodyOf(web->html()), c.body);
            EXPECT_EQ(web->baseURL(), message->baseURL);
        }
        // An empty viewport in the table means that it isn't checked: the first two cases don't
        // build their page from text.
        if (!c.viewport.empty()) {
            EXPECT_NE(web->html().find(c.viewport), std::string::npos);
        }
        EXPECT_TRUE(message->loaded());
        // The context is shared by all the cases and its calls pile up, so the last entry is the
        // one for the current message.
        EXPECT_EQ(ctx.callsNamed("navigationItem").back().args,
                  (std::vector<std::string>{"Page", "0", "2"}));
    }
}

// Follows one message through each link verb in turn. The steps build on each other: the start
// page must survive reload, out and the rejected forward, then be replaced by a forward that
// succeeds, and finally end closes the screen.
TEST_F(MessageScreen, LinksCloseReloadOpenAndForward) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    TestScreenContext ctx(KV_BUNDLE_DIR);
    ScreenOwner owner;
    auto message =
        MessageController::initWithTitleHtmlText(ctx.context(), "", "<body>start</body>", 0);
    message->setMessageDelegate(&owner);
    present(ctx, message);
    auto& driver = ctx.driver();
    auto* web = message->webView();

    // A reload link keeps the page and stores the address at once, but asks the owner for new HTML
    // only after a delay: nothing has come at 0.05 seconds, and needHtml is there by 0.11.
    driver.clickLink(*web, "reload:3");
    EXPECT_EQ(bodyOf(web->html()), "start");
    EXPECT_EQ(message->endLink(), "reload:3");
    ctx.loop().advance(0.05);
    EXPECT_TRUE(owner.events.empty());
    ctx.loop().advance(0.06);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"needHtml"}));

    driver.clickLink(*web, "out:example.com");
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              (std::vector<std::string>{"http://example.com"}));
    EXPECT_EQ(bodyOf(web->html()), "start");

    // A name that climbs out of the resource folder loads nothing, so the page stays.
    driver.clickLink(*web, "frwd:../strings/en");
    EXPECT_EQ(bodyOf(web->html()), "start");
    driver.clickLink(*web, "frwd:HtmlMsgHead");
    EXPECT_NE(web->html().find("width=device-width"), std::string::npos) << web->html();
    // The forwarded page also replaces msgHtml, so the field keeps matching what the web view
    // shows.
    EXPECT_EQ(message->msgHtml, web->html());

    owner.events.clear();
    // An end link closes with result 2, the same as the Dismiss button. The whole address stays in
    // endLink, so the owner can read what follows the verb.
    driver.clickLink(*web, "end:done:1");
    EXPECT_EQ(message->endLink(), "end:done:1");
    EXPECT_EQ(message->messageResult(), 2);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"closed 2 shown=0"}));
    EXPECT_EQ(ctx.navController()->presentedViewController(), nullptr);
}

// Dismissing stores the message as unwanted only if its switch was shown and turned off. A hidden
// switch, or one left alone, must not count as off, or the message would vanish without the user
// asking.
TEST_F(MessageScreen, ASwitchTurnedOffTurnsTheMessageOff) {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    const struct {
        bool switchShown, turnOff;
        bool stored;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        // A new context for each case keeps a stored choice for message 31 from leaking into the
        // next one.
        TestScreenContext ctx(KV_BUNDLE_DIR);
        auto message = MessageController::initWithTitleText(ctx.context(), "", "text", 31);
        message->switchHidden = !c.switchShown;
        message->btnDismissHidden = false;
        present(ctx, message);
        if (c.turnOff) {
            // The switch starts on, so a single toggle turns it off.
            ASSERT_TRUE(ctx.driver().toggle(*message->swcSupress()));
        }
        ASSERT_TRUE(ctx.driver().tap(*message->btnDismiss()));
        EXPECT_EQ(ctx.called("setMsg"), c.stored) << c.switchShown << c.turnOff;
        // Reads the choice back from the model, which shows that setMsg took effect and wasn't
        // merely called.
        EXPECT_EQ(ctx.model().shouldShowMsg(31), !c.stored);
    }
}

}  // namespace
