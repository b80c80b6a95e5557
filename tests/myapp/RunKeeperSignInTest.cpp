/*
 * Checks the RunKeeper sign-in without a display client: the application is asked to authorize,
 * the test follows the sign-in page to its redirect and gives that URL to the application. The
 * token must then match the one the local peer issued, and disconnecting must clear it on both
 * sides.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/services/KVOAuthWebController.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/NavigationController.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/OAuthPage.h"
#include "tests/support/web/RunKeeperPeer.h"

namespace {

class RunKeeperSignInTest : public MyAppTest {
  protected:
    // The peer is declared further down but is constructed before this body runs, so its addresses
    // are ready for the settings, which must be set before launch().
    RunKeeperSignInTest() {
        fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"},
                                         {"runKeeperClientSecret", "rk-secret"},
                                         {"runKeeperWebUrl", rk.webUrl()},
                                         {"runKeeperApiUrl", rk.apiUrl()}});
        launch();
    }
    ~RunKeeperSignInTest() override {
        // Members are destroyed after this body, so the peer still exists while the application
        // quits.
        quit();
        fnd::Settings::shared().replace({});
    }

    kvtest::RunKeeperPeer rk{"rk-id", "rk-secret"};
};

TEST_F(RunKeeperSignInTest, TheServicesRedirectConnectsTheApplication) {
    app->web().serviceTryToAuthorize(0);
    loop.runUntilIdle();
    // The sign-in page opens inside the program, not in the system's browser.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    auto* signIn =
        dynamic_cast<KVOAuthWebController*>(app->navController()->presentedViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->url(), app->web().runKeeperClient().authorizationURL());

    // The person's browser follows the page to the redirect.
    ui::Application::shared().handleURL(kvtest::OAuthPage::follow(loop, signIn->url()));

    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return !app->prefsTexts().rkAccessToken.empty(); }, 10));
    EXPECT_EQ(app->prefsTexts().rkAccessToken, rk.accessToken());
    EXPECT_TRUE(app->web().runKeeperClient().connected());
    loop.runUntilIdle();
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);

    app->web().serviceDisconnect(0);
    EXPECT_FALSE(app->web().runKeeperClient().connected());
    // The application counts as disconnected at once, but the peer drops its token a little later,
    // so this waits for it.
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return rk.accessToken().empty(); }, 10));
}

}  // namespace
