#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/services/KVRunKeeper.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/RunKeeperPeer.h"

namespace {

class RunKeeperSignInTest : public MyAppTest {
  protected:
    RunKeeperSignInTest() {
        fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"},
                                         {"runKeeperClientSecret", "rk-secret"},
                                         {"runKeeperWebUrl", rk.webUrl()},
                                         {"runKeeperApiUrl", rk.apiUrl()}});
        launch();
    }
    ~RunKeeperSignInTest() override {
        quit();
        fnd::Settings::shared().replace({});
    }

    kvtest::RunKeeperPeer rk{"rk-id", "rk-secret"};
};

TEST_F(RunKeeperSignInTest, TheServicesRedirectConnectsTheApplication) {
    app->serviceTryToAuthorize(0);
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], app->runKeeperClient().authorizationURL());

    // The person's browser follows the page to the redirect.
    net::HttpClient browser(loop);
    auto page = std::make_shared<net::HttpRequest>(net::HttpMethod::Get, opened[0]);
    bool done = false;
    page->onFinished = page->onFailed = [&done](net::HttpRequest&) { done = true; };
    browser.start(page);
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return done; }, 10));
    ASSERT_TRUE(page->response());
    ui::Application::shared().handleURL(page->response()->header("Location").value_or(""));

    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return !app->prefsTexts().rkAccessToken.empty(); }, 10));
    EXPECT_EQ(app->prefsTexts().rkAccessToken, rk.accessToken());
    EXPECT_TRUE(app->runKeeperClient().connected());

    app->serviceDisconnect(0);
    EXPECT_FALSE(app->runKeeperClient().connected());
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return rk.accessToken().empty(); }, 10));
}

}  // namespace
