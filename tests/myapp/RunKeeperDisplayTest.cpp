/*
 * Checks, on a phone and on a tablet, that RunKeeper can be connected from the settings screen.
 * The fixture points the application's settings at a local peer playing the service; the test taps
 * its way to the sign-in page, fetches that page's address with a separate HTTP client, and hands
 * the redirect back as a typed URL. The application then gets its access token from the peer, and
 * the test waits for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/services/KVOAuthWebController.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/RunKeeperPeer.h"
#include "tests/ui/DisplayClient.h"

using nlohmann::json;

namespace {

// The 375-point phone and the tablet.
class RunKeeperDisplayTest : public MyAppDisplayTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        // The device and the service settings are in place before the base SetUp runs, so whatever
        // it starts sees them from the beginning.
        ui::Device::setProfile(GetParam() ? ui::DeviceProfile::tablet768x1024()
                                          : ui::DeviceProfile::phone375x667());
        fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"},
                                         {"runKeeperClientSecret", "rk-secret"},
                                         {"runKeeperWebUrl", rk.webUrl()},
                                         {"runKeeperApiUrl", rk.apiUrl()}});
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        // The base goes first, so the settings are emptied only after its teardown is finished.
        MyAppDisplayTest::TearDown();
        fnd::Settings::shared().replace({});
    }

    // As a member it is constructed before SetUp runs, so its addresses can already be put into
    // the settings there.
    kvtest::RunKeeperPeer rk{"rk-id", "rk-secret"};
};

// Settings, connect: the sign-in page in the program; the browser's redirect, handed back
// through the bar, connects.
TEST_P(RunKeeperDisplayTest, SettingsConnectShowsTheSignInPageAndTheHandedRedirectConnects) {
    app->showSettings();
    loop.advance(1);
    json tree = client->tree();
    const json* table = DisplayClient::named(tree, "tbv");
    ASSERT_NE(table, nullptr);
    // The connect button lies further down the table, so the table is scrolled first. The
    // assignment replaces the tree, so views are looked up again by name afterwards instead of
    // reusing the old pointer.
    tree = act({{"type", "scroll"}, {"view", (*table)["id"]}, {"dx", 0}, {"dy", 500}}, tree);
    const json* connect = DisplayClient::named(tree, "btnRKConnect");
    ASSERT_NE(connect, nullptr) << tree.dump(1);
    tree = act({{"type", "tap"}, {"view", (*connect)["id"]}}, tree);

    const json* web = DisplayClient::named(tree, "webView");
    ASSERT_NE(web, nullptr) << tree.dump(1);
    const std::string page = (*web)["url"].get<std::string>();
    EXPECT_EQ(page, app->runKeeperClient().authorizationURL());
    EXPECT_NE(DisplayClient::named(tree, "lblInfo"), nullptr);
    checkLayout();
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    // The device is part of the file name, so the two runs don't overwrite each other's picture.
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / (std::string("OAuthWeb-app-") + (GetParam() ? "tablet" : "phone") + ".png"))
            .string()));

    // The person's browser opens the page and lands on the redirect.
    net::HttpClient browser(loop);
    auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Get, page);
    bool done = false;
    // Both outcomes end the wait, so a failed request is noticed at once by the checks below
    // instead of after the full 10 seconds.
    request->onFinished = request->onFailed = [&done](net::HttpRequest&) { done = true; };
    browser.start(request);
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return done; }, 10));
    ASSERT_TRUE(request->response());
    const std::string redirect = request->response()->header("Location").value_or("");
    ASSERT_FALSE(redirect.empty());

    post({{"type", "url"}, {"url", redirect}});
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return !app->prefsTexts().rkAccessToken.empty(); }, 10));
    EXPECT_EQ(app->prefsTexts().rkAccessToken, rk.accessToken());
    EXPECT_TRUE(app->runKeeperClient().connected());
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
}

// Bool() runs the test with false and with true, named Phone and Tablet.
INSTANTIATE_TEST_SUITE_P(Devices, RunKeeperDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
