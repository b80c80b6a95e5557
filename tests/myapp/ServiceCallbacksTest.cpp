/*
 * Runs the sign-in and failure callbacks of two fitness services through the launched application,
 * with local peers standing in for the services. The fixture points the settings at the peers and
 * launches; a test then either signs in through the presented web page and hands the redirect back
 * to the application, or calls the client's delegate directly with an error. Results are read from
 * the stored preferences, the requests a peer recorded and the controller presented on the
 * navigation controller. The run loop has to be driven between a step and its check, since replies
 * and presentations arrive through it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/services/KVOAuthWebController.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/NavigationController.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/OAuthPage.h"
#include "tests/support/web/RunKeeperPeer.h"
#include "tests/support/web/UnderArmourPeer.h"

namespace {

// The application with both fitness services configured against their peers.
class ServiceCallbacksTest : public MyAppTest {
  protected:
    ServiceCallbacksTest() {
        // The settings go in before launch() so that the application starts with them. The peers'
        // URLs can be read here because member initialisers run before the constructor body.
        fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"},
                                         {"runKeeperClientSecret", "rk-secret"},
                                         {"runKeeperWebUrl", rk.webUrl()},
                                         {"runKeeperApiUrl", rk.apiUrl()},
                                         {"underArmourClientID", "ua-id"},
                                         {"underArmourClientSecret", "ua-secret"},
                                         {"underArmourApiUrl", ua.apiUrl()},
                                         {"underArmourAuthUrl", ua.authUrl()}});
        launch();
    }
    // The body runs before the members are destroyed, so the application quits while both peers
    // still exist. The settings are shared by the process and are emptied for the next test.
    ~ServiceCallbacksTest() override {
        quit();
        fnd::Settings::shared().replace({});
    }

    // Connect on service 0 or 1: the sign-in page, which the person's browser follows to the
    // redirect, handed back to the program.
    void signIn(int service) {
        app->web().serviceTryToAuthorize(service);
        loop.runUntilIdle();
        auto* page =
            dynamic_cast<KVOAuthWebController*>(app->navController()->presentedViewController());
        // The ASSERT macros return without a value, so this helper must stay void. They end the
        // helper, not the test that called it.
        ASSERT_NE(page, nullptr);
        const std::string redirect = kvtest::OAuthPage::follow(loop, page->url());
        ASSERT_FALSE(redirect.empty());
        ui::Application::shared().handleURL(redirect);
    }

    // Null both when nothing is presented and when what is presented is not an alert.
    ui::AlertController* shownAlert() const {
        return dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    }

    kvtest::RunKeeperPeer rk{"rk-id", "rk-secret"};
    kvtest::UnderArmourPeer ua{"ua-id", "ua-secret"};
};

TEST_F(ServiceCallbacksTest, UnderArmourSignInIsStoredAndKeptOverARestart) {
    signIn(1);
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return !app->prefsTexts().uaName.empty(); }, 10));
    EXPECT_EQ(app->prefsTexts().uaName, "Test L.");
    EXPECT_EQ(app->prefsTexts().uaAccessToken, ua.accessToken());
    EXPECT_EQ(app->prefsTexts().uaRefreshToken, ua.refreshToken());
    EXPECT_DOUBLE_EQ(app->prefsRef().uaRefreshTime, app->web().underArmourClient().refreshTime());
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    // Tokens go to the protected store only.
    const std::string plist = fnd::FileSystem::readFile(docs / "prefs.plist").value_or("");
    // Finding the name proves that the file was read: a missing file gives an empty string, in
    // which the two token checks below would pass without testing anything.
    EXPECT_NE(plist.find("Test L."), std::string::npos);
    EXPECT_EQ(plist.find(ua.accessToken()), std::string::npos);
    EXPECT_EQ(plist.find(ua.refreshToken()), std::string::npos);

    launch();
    EXPECT_TRUE(app->web().underArmourClient().connected());
    EXPECT_EQ(app->web().underArmourClient().accessToken(), ua.accessToken());
    EXPECT_EQ(app->prefsTexts().uaName, "Test L.");
}

TEST_F(ServiceCallbacksTest, RunKeeperSignInAsksForTheUserAndTheProfile) {
    // The home screen is on top: nothing to refresh, the chain goes on all the same.
    signIn(0);
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return !app->prefsTexts().rkName.empty(); }, 10));
    EXPECT_EQ(app->prefsTexts().rkAccessToken, rk.accessToken());
    EXPECT_EQ(app->prefsTexts().rkName, "Test Runner");
    const auto requests = rk.peer().requests();
    // Guards the index below: size() is unsigned, so with one request 1 - 2 would wrap to a huge
    // number.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].path, "/user/");
    EXPECT_EQ(requests.back().path, "/profile");
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
}

TEST_F(ServiceCallbacksTest, UnderArmourFailuresShowTheErrorAlert) {
    struct Case {
        const char* name;
        KVServiceError error;
        std::string message;
    };
    // An empty error still brings up an alert, with no text. An error without an operation shows
    // its reason alone, with no leading line break; one with both shows the operation, a line
    // break and the reason, and "<html>x" must not appear.
    const std::vector<Case> cases = {
        {"empty", {}, ""},
        {"refused",
         {KVUnderArmour::kErrorDomain, 100, {}, "uaEr_access_denied", {}, {}},
         fnd::localized("uaEr_access_denied")},
        // The raw reply is the log's, not the person's.
        {"failing",
         {KVUnderArmour::kErrorDomain, 500, "uaErOp_GetWorkout", "svcErFault", "<html>x", {}},
         fnd::localized("uaErOp_GetWorkout") + "\n" + fnd::localized("svcErFault")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->web().underArmourClient().delegate.uaConnectionFailed(c.error);
        loop.runUntilIdle();
        auto* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Error");
        EXPECT_EQ(alert->message(), c.message);
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0].title, "Close");
        // Closed and given time to go, so that the next case finds its own alert and not this one.
        app->closeAlertsAndActionSheets();
        loop.advance(1);
    }
    EXPECT_TRUE(app->prefsTexts().uaAccessToken.empty());
}

}  // namespace
