/*
 * Drives a Display over HTTP against a window holding one web view, and checks what a remote page
 * would receive. Tests change the views, publish, then read the tree as JSON, fetch files by their
 * served paths or post events back. What they cover is which files are served, how page addresses
 * are rewritten, how URLs and scroll travel both ways, and which areas over a page count as
 * covered. The fixture's temporary folders stand for the served documents and for files outside
 * them. A change to a view is read only after publishing, and an event's effect only after the
 * loop has run.
 */
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/DocumentsFolder.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/ApplicationDelegate.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/display/Display.h"
#include "Platform/ui/display/DisplayFiles.h"
#include "UiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;
using nlohmann::json;

namespace {

// Keeps the URLs the application is handed, in order of arrival, so a test can compare the entire
// list.
class UrlRecorder : public ApplicationDelegate {
  public:
    bool openURL(Application&, const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> urls;
};

}  // namespace

class DisplayWebTest : public UiTest {
  protected:
    // Lays out a help folder to be served, with the view tree settled before the display starts
    // and the client made last from the running display. Files under help/ in documents are
    // reached as files/documents/help/.
    void SetUp() override {
        namespace fs = std::filesystem;
        fnd::DocumentsFolder::set(documents.path());
        ASSERT_TRUE(fnd::FileSystem::createFolders(documents / "help"));
        ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(documents / "help/style.css",
                                                         "body { color: red }"));
        gfx::Canvas canvas({4, 4});
        ASSERT_TRUE(canvas.makeImage()->writePng((documents / "help/pic.png").string()));
        ASSERT_TRUE(
            fnd::FileSystem::writeFileAtomically(documents / "help/page.html", "<p>Help</p>"));
        ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(outside / "secret.txt", "secret"));
        // Both links sit inside the served folder and differ only in their targets: out.txt leads
        // outside it and in.css stays within, so a check of the link's own path could not tell
        // them apart.
        fs::create_symlink(outside / "secret.txt", documents / "help/out.txt");
        fs::create_symlink(documents / "help/style.css", documents / "help/in.css");

        window->setRootViewController(root);
        auto web = std::make_shared<WebView>(gfx::Rect{0, 0, 320, 400});
        web->setIdentifier("page");
        root->view().addSubview(web);
        page = web.get();
        driver->settle();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    // The documents folder is set through a static call and outlives the fixture, so it is cleared
    // before the temporary folder goes away.
    void TearDown() override { fnd::DocumentsFolder::set({}); }

    // Publishes first, so the node reflects the views as they are now. The node is copied out
    // because the pointer leads into the local tree; a page that is not found gives null JSON.
    json pageNode() {
        display.publish();
        const json tree = client->tree();
        const auto* node = DisplayClient::named(tree, "page");
        return node ? *node : json();
    }

    kvtest::TempDir documents;
    kvtest::TempDir outside;
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    // Not owned: valid only while the view tree under root keeps the web view.
    WebView* page = nullptr;
    Display display;
    // Declared after display, so it is destroyed before the display it was made from.
    std::unique_ptr<DisplayClient> client;
};

TEST_F(DisplayWebTest, PageShowsItsStyleSheetAndPictureFromItsBaseFolder) {
    // HTML given as a string has no address of its own, so the node carries a base, from which the
    // relative names style.css and pic.png resolve. A page loaded from a file carries src instead.
    page->loadHTMLString("<link rel=stylesheet href='style.css'><img src='pic.png'>",
                         "file://" + (documents / "help").string() + "/");
    const json node = pageNode();
    ASSERT_EQ(node["base"], "files/documents/help/");
    EXPECT_EQ(client->body("files/documents/help/style.css"), "body { color: red }");
    EXPECT_EQ(client->body("files/documents/help/pic.png").substr(0, 4), "\x89PNG");
    // A link inside the folder to a file inside it is followed.
    EXPECT_EQ(client->body("files/documents/help/in.css"), "body { color: red }");

    page->loadRequest("file://" + (documents / "help/page.html").string());
    EXPECT_EQ(pageNode()["src"], "files/documents/help/page.html");
    EXPECT_EQ(client->body("files/documents/help/page.html"), "<p>Help</p>");

    // Pages of the web and files outside the folders are not served.
    page->loadRequest("https://example.org/help");
    EXPECT_FALSE(pageNode().contains("src"));
    page->loadRequest("file://" + (outside / "secret.txt").string());
    EXPECT_FALSE(pageNode().contains("src"));
}

// A request for a thousand ranges of a file is served the whole file once; a few ranges are
// served as asked.
TEST_F(DisplayWebTest, ManyRangesOfAServedFileGetTheWholeFileOnce) {
    const std::string path = "/" + display.token() + "/files/documents/help/style.css";
    const std::string css = "body { color: red }";
    // A plain HTTP client is used to set the Range header, so the path has to carry the display's
    // token itself.
    httplib::Client raw("127.0.0.1", display.port());
    // One range plus 999 more, each asking for the file from its first byte: answered literally,
    // the 19 bytes would be sent a thousand times. Status 200 with exactly the file's text shows
    // the ranges were ignored.
    std::string thousand = "bytes=0-";
    for (int i = 1; i < 1000; ++i) thousand += ",0-";
    auto whole = raw.Get(path, {{"Range", thousand}});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_TRUE(whole->body == css) << whole->body.size() << " bytes";
    // Range ends are inclusive, so 0-3 is four bytes.
    auto part = raw.Get(path, {{"Range", "bytes=0-3"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, "body");
    // Two ranges come back as one multipart body with headers around each part, so the text is
    // searched for and the size bounded, not compared exactly.
    auto few = raw.Get(path, {{"Range", "bytes=0-3,5-5"}});
    ASSERT_TRUE(few);
    EXPECT_EQ(few->status, 206);
    EXPECT_NE(few->body.find("body"), std::string::npos);
    EXPECT_LT(few->body.size(), 1000u);
}

TEST_F(DisplayWebTest, PicturesNamedByTheirPathComeThroughTheDisplay) {
    const std::string pic = (documents / "help/pic.png").string();
    page->loadHTMLString("<img src='" + pic + "'><img src=\"file://" + pic +
                             "\"><img src='" + (outside / "secret.txt").string() +
                             "'><img src='pic.png'>",
                         "file://" + (documents / "help").string() + "/");
    const json node = pageNode();
    ASSERT_EQ(node["base"], "files/documents/help/");
    EXPECT_EQ(node["html"],
              "<img src='../../../files/documents/help/pic.png'>"
              "<img src=\"../../../files/documents/help/pic.png\">"
              "<img src='" + (outside / "secret.txt").string() + "'><img src='pic.png'>");
    EXPECT_EQ(client->body("files/documents/help/pic.png").substr(0, 4), "\x89PNG");
}

TEST_F(DisplayWebTest, PathsOutsideTheFoldersAreRefused) {
    // In order: climbing out by dots, the same with the dots percent-encoded, an absolute path
    // that could replace the folder when joined, a link leading outside, a folder instead of a
    // file, a missing file, and an unknown folder name.
    const std::string refused[] = {
        "files/documents/../" + outside.path().filename().string() + "/secret.txt",
        "files/documents/help/%2e%2e/%2e%2e/" + outside.path().filename().string() + "/secret.txt",
        "files/documents//" + (outside / "secret.txt").string(),
        "files/documents/help/out.txt",
        "files/documents/help",
        "files/documents/help/missing.css",
        "files/elsewhere/help/style.css",
    };
    for (const auto& path : refused) EXPECT_EQ(client->status(path), 404) << path;

    // Asked directly, without HTTP in between: a path with dots is refused even when it would end
    // inside the folder.
    DisplayFiles files({{"documents", documents.path()}});
    EXPECT_FALSE(files.resolve("documents", "help/../help/style.css"));
    EXPECT_TRUE(files.resolve("documents", "help/style.css"));
}

TEST_F(DisplayWebTest, OpenedAddressesAreShownAndIncomingOnesReachTheApplication) {
    ASSERT_TRUE(Application::shared().openURL("https://example.org/signin"));
    display.publish();
    EXPECT_EQ(client->tree()["opened"], json::array({"https://example.org/signin"}));

    UrlRecorder app;
    Application::shared().setDelegate(&app);
    EXPECT_EQ(client->post({{"type", "url"}, {"url", "kv2ua1://oauth2?code=42"}}), 204);
    // The 204 only acknowledges the post; the delegate is checked once the loop has run.
    loop.runUntilIdle();
    EXPECT_EQ(app.urls, std::vector<std::string>{"kv2ua1://oauth2?code=42"});
    // No colon, an empty scheme, a space in the scheme, nothing after the colon, and a line break.
    for (const char* bad : {"no scheme", ":x", "ja va:x", "kv:", "kv:a\nb"})
        EXPECT_EQ(client->post({{"type", "url"}, {"url", bad}}), 400) << bad;
    // The recorder lives on this test's stack, so the application must let go of it before the
    // test returns.
    Application::shared().setDelegate(nullptr);
}

TEST_F(DisplayWebTest, ALinkCarriesThePagesScrollToTheWebView) {
    page->loadHTMLString("<a href='next:'>next</a>", "");
    loop.runUntilIdle();
    const auto id = pageNode()["id"];
    EXPECT_EQ(client->post({{"type", "link"}, {"view", id}, {"url", "next:"}, {"scrollY", 240}}),
              204);
    loop.runUntilIdle();
    EXPECT_EQ(page->scrollView().contentOffset().y, 240);
    // The tree tells the browser where to scroll the next page.
    EXPECT_EQ(pageNode()["scrollY"], 240);
    // The scroll must be a number and not negative; a string of digits or an explicit null is
    // refused too.
    for (const json& bad : {json(-1), json("240"), json(nullptr)})
        EXPECT_EQ(
            client->post({{"type", "link"}, {"view", id}, {"url", "next:"}, {"scrollY", bad}}), 400)
            << bad;
}

// The page lays web frames over the picture: where the program draws over a page, the page must
// show the picture again, or the page would hide an alert or a popover.
TEST_F(DisplayWebTest, ViewsDrawnOverAPageAreNamedAsItsCovers) {
    auto container = std::make_shared<View>(gfx::Rect{0, 0, 320, 480});
    // A sheet's panel of nearly solid white hides the page as a solid one does.
    auto dialog = std::make_shared<View>(gfx::Rect{20, 300, 200, 200});
    dialog->setBackgroundColor(gfx::Color::grey(1, 0.9));
    auto label = std::make_shared<Label>(gfx::Rect{10, 10, 50, 20});
    container->addSubview(dialog);
    container->addSubview(label);
    // A view its clipping ancestor leaves unseen covers nothing.
    auto clipping = std::make_shared<View>(gfx::Rect{0, 420, 320, 60});
    clipping->setClipsToBounds(true);
    // In window coordinates this label spans y 320 to 360, over the page, but its parent clips to
    // y 420 to 480, so none of it is seen.
    clipping->addSubview(std::make_shared<Label>(gfx::Rect{0, -100, 100, 40}));
    container->addSubview(clipping);
    container->setBackgroundColor(gfx::Color::grey(0, 0.5));
    root->view().addSubview(container);
    display.publish();
    // Covers are listed from back to front and cut to the page's frame: the container's 480 points
    // become 400, and the dialog, from 300 to 500, keeps 100. Only the half-transparent container
    // carries a tint, since the page still shows through it.
    EXPECT_EQ(client->tree()["covers"], json::parse(R"j([
        {"frame": [0, 0, 320, 400], "tint": "rgba(0,0,0,0.5)"},
        {"frame": [20, 300, 200, 100]},
        {"frame": [10, 10, 50, 20]}])j"));

    // Three ways to stop covering: hidden, removed, or still in place but with a clear background
    // and nothing visible inside.
    dialog->setHidden(true);
    label->removeFromSuperview();
    container->setBackgroundColor(gfx::Color::clear());
    display.publish();
    EXPECT_EQ(client->tree()["covers"], json::array());
}

// An action sheet dims the window and draws its own panel of buttons: the page shows through the
// dimming, never through the panel.
TEST_F(DisplayWebTest, AnActionSheetsPanelHidesThePageUnderIt) {
    auto sheet = std::make_shared<AlertController>("Move to the new date:", "",
                                                   AlertController::Style::ActionSheet);
    sheet->addAction({"This one", AlertAction::Style::Default, nullptr});
    sheet->addAction({"Cancel", AlertAction::Style::Cancel, nullptr});
    root->presentViewController(sheet, false);
    driver->settle();
    display.publish();
    const json covers = client->tree()["covers"];
    // The window is 320 x 480: the panel of 50 points of title and two rows of 44 lies 10 from the edges; the page ends at 400.
    const json panel = {{"frame", {10, 332, 300, 68}}};
    EXPECT_NE(std::find(covers.begin(), covers.end(), panel), covers.end()) << covers.dump();
}
