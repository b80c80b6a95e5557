#include <httplib.h>

#include <memory>
#include <string>

#include "Platform/graphics/Color.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;
using nlohmann::json;

// What the page receives costs what changed: pictures are named by their pixels, so a screen
// seen again comes from the browser's cache, and the tree comes deflated quickly.
class DisplayCacheTest : public UiTest {
  protected:
    void SetUp() override {
        window->setRootViewController(root);
        root->view().setBackgroundColor(gfx::Color::white());
        driver->settle();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
        http = std::make_unique<httplib::Client>("127.0.0.1", display.port());
        http->set_decompress(false);
    }
    // The picture's key after the window turned `color`.
    std::string shown(const gfx::Color& color) {
        root->view().setBackgroundColor(color);
        display.publish();
        return client->tree()["picture"]["src"].get<std::string>();
    }
    httplib::Result get(const std::string& path) {
        // As Chromium asks.
        return http->Get(("/" + display.token() + "/" + path).c_str(),
                         {{"Accept-Encoding", "gzip, deflate, br, zstd"}});
    }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    Display display;
    std::unique_ptr<DisplayClient> client;
    std::unique_ptr<httplib::Client> http;
};

TEST(DisplayToken, IsMadeOnlyForADisplayThatStarts) {
    Display display;
    EXPECT_TRUE(display.token().empty());
}

TEST_F(DisplayCacheTest, AScreenSeenAgainHasTheKeyOfItsPictureAndTheBrowserMayKeepIt) {
    const std::string white = shown(gfx::Color::white());
    const std::string blue = shown(gfx::Color::rgb(0, 0, 1));
    const std::string red = shown(gfx::Color::rgb(1, 0, 0));
    EXPECT_NE(blue, white);
    EXPECT_NE(red, blue);
    EXPECT_EQ(shown(gfx::Color::rgb(0, 0, 1)), blue);
    // Asked for again under its old key, the picture is still served, and cached for good.
    auto res = get("img/" + blue + ".png");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value_count("Cache-Control"), 1u);
    EXPECT_EQ(res->get_header_value("Cache-Control").find("no-store"), std::string::npos);
    EXPECT_NE(res->get_header_value("Cache-Control").find("immutable"), std::string::npos);
}

// A window of flat colours costs a small fraction of its pixels' bytes.
TEST_F(DisplayCacheTest, AWholePictureIsDeflated) {
    const std::string key = shown(gfx::Color::rgb(0.2, 0.4, 0.6));
    auto res = get("img/" + key + ".png");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const auto picture = client->picture(client->tree());
    ASSERT_TRUE(picture);
    const auto pixels = static_cast<size_t>(picture->pixelWidth()) * picture->pixelHeight() * 3;
    EXPECT_LT(res->body.size() * 50, pixels);
}

// Brotli at the library's quality costs tens of milliseconds a tree: the tree and the page
// come gzip-deflated, or as they are.
TEST_F(DisplayCacheTest, TheTreeAndThePageComeWithoutBrotli) {
    for (const std::string path : {"tree", "", "display.js", "display.css"}) {
        auto res = get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        const std::string encoding = res->get_header_value("Content-Encoding");
        EXPECT_TRUE(encoding.empty() || encoding == "gzip") << path << ": " << encoding;
    }
    auto script = get("display.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->get_header_value("Content-Encoding"), "gzip");
}
