#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/services/KVOAuthWebController.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/services/KVUnderArmour.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Settings.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/display/DisplayClient.h"
#include "tests/support/web/OAuthPage.h"
#include "tests/support/web/RunKeeperPeer.h"
#include "tests/support/web/UnderArmourPeer.h"

using nlohmann::json;

namespace {

// The application with both fitness services configured against their peers, and the settings
// screen's buttons tapped where they are drawn.
class ServicesDisplayTest : public MyAppDisplayTest {
  protected:
    void SetUp() override {
        // The peers are members, so they exist before SetUp runs and can give their addresses
        // here. The settings are filled before the base SetUp so that the app it brings up finds
        // them. The ids and secrets must match those the peers are constructed with.
        fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"},
                                         {"runKeeperClientSecret", "rk-secret"},
                                         {"runKeeperWebUrl", rk.webUrl()},
                                         {"runKeeperApiUrl", rk.apiUrl()},
                                         {"underArmourClientID", "ua-id"},
                                         {"underArmourClientSecret", "ua-secret"},
                                         {"underArmourApiUrl", ua.apiUrl()},
                                         {"underArmourAuthUrl", ua.authUrl()}});
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        // The app goes down first, while the peers are still alive, since members are destroyed
        // after TearDown. The settings are shared by the whole process, so they are emptied
        // afterwards to keep these addresses out of the next test.
        MyAppDisplayTest::TearDown();
        fnd::Settings::shared().replace({});
    }

    // Opens the settings, scrolls to the services and taps the button; answers the tree after.
    json tapInSettings(const std::string& button) {
        // The gtest ASSERT macros need a void function, so in this one a missing view is recorded
        // with EXPECT and the tree read so far is returned. The caller's own ASSERT on what it
        // expected to appear then ends the test.
        app->screenContext().open.shell.showSettings();
        loop.advance(1);
        json tree = client->tree();
        const json* table = DisplayClient::named(tree, "tbv");
        EXPECT_NE(table, nullptr);
        if (!table) return tree;
        // On the tablet the services' rows show without scrolling: the scroll may change
        // nothing, and no newer tree would come.
        EXPECT_EQ(
            client->post({{"type", "scroll"}, {"view", (*table)["id"]}, {"dx", 0}, {"dy", 500}}),
            204);
        // One turn lets the scroll take effect. The tree is then simply read again rather than
        // waited for, because a scroll that moves nothing brings no new one.
        loop.advance(1);
        tree = client->tree();
        const json* found = DisplayClient::named(tree, button);
        EXPECT_NE(found, nullptr) << tree.dump(1);
        if (!found) return tree;
        return act({{"type", "tap"}, {"view", (*found)["id"]}}, tree);
    }

    // Taps the period sheet's first button where it is drawn, on either device.
    void tapToday(const json& sheet) {
        // The button's frame is x, y, width, height within the sheet, so the sheet's origin is
        // added to reach its centre. A sheet at (10, 400) with a button [0, 50, 300, 44] is tapped
        // at (10 + 0 + 150, 400 + 50 + 22) = (160, 472). The title is checked first, so that a
        // changed order of buttons does not pick another period.
        ASSERT_EQ(sheet["alert"]["actions"][0]["title"], fnd::localized("Today"));
        const json& today = sheet["alert"]["actions"][0]["frame"];
        post({{"type", "tap"},
              {"x", sheet["frame"][0].get<double>() + today[0].get<double>() +
                        today[2].get<double>() / 2},
              {"y", sheet["frame"][1].get<double>() + today[1].get<double>() +
                        today[3].get<double>() / 2}});
    }

    // Taps the settings button of a transfer and its period sheet's Today.
    void chooseToday(const std::string& button) {
        // The tree is kept in a local because the sheet found in it is still read by tapToday. A
        // failed ASSERT here leaves this helper alone; the calling test goes on to its own wait,
        // which then has nothing to find.
        const json tree = tapInSettings(button);
        const json* sheet = shownAlert(tree);
        ASSERT_NE(sheet, nullptr) << tree.dump(1);
        tapToday(*sheet);
    }

    // Signs in to RunKeeper (0) or Under Armour (1) and logs a session today.
    void signInWithTodayLogged(int service) {
        // The sign-in is started before the client is asked for its address, and the redirect goes
        // straight to the application's URL handler, so no settings screen is left open for the
        // test that follows.
        app->web().serviceTryToAuthorize(service);
        ui::Application::shared().handleURL(kvtest::OAuthPage::follow(
            loop, service == 0 ? app->web().runKeeperClient().authorizationURL()
                               : app->web().underArmourClient().authorizationURL()));
        // The account name arriving in the preferences marks the end of the sign-in. It comes
        // through the loop some time after the redirect was handled, hence the wait.
        ASSERT_TRUE(kvtest::waitFor(
            loop,
            [&] {
                return !(service == 0 ? app->prefsTexts().rkName : app->prefsTexts().uaName)
                            .empty();
            },
            10));
        // Both the weights and the cardio exercise are logged, and the export tests count on it:
        // Under Armour must receive two workouts, RunKeeper one strength and one cardio activity.
        kvtest::WkLogTestLog log(*app->kv());
        ASSERT_NE(log.log(fnd::Calendar::current().startOfDay(fnd::clock().now()), 1,
                          kvtest::WkLogTestLog::kBoth),
                  0);
        loop.advance(1);
    }

    // gtest builds a new fixture for each test, so refusals, routes and workouts that one test
    // gives a peer do not reach the next.
    kvtest::RunKeeperPeer rk{"rk-id", "rk-secret"};
    kvtest::UnderArmourPeer ua{"ua-id", "ua-secret"};
};

// On the 375-point phone and the tablet (first parameter), RunKeeper or Under Armour (second).
class ServiceSignInDisplayTest : public ServicesDisplayTest,
                                 public ::testing::WithParamInterface<std::tuple<bool, bool>> {
  protected:
    void SetUp() override {
        // The profile has to be set before the app is brought up, so that its first screens are
        // already laid out for this device.
        ui::Device::setProfile(tablet() ? ui::DeviceProfile::tablet768x1024()
                                        : ui::DeviceProfile::phone375x667());
        ServicesDisplayTest::SetUp();
    }

    bool tablet() const { return std::get<0>(GetParam()); }
    bool runKeeper() const { return std::get<1>(GetParam()); }
    // The prefix forms the view names of the settings rows, so one test body serves both services:
    // "btn" + "RK" + "Connect" gives btnRKConnect, and "lbl" + "UA" + "Name" gives lblUAName.
    std::string prefix() const { return runKeeper() ? "RK" : "UA"; }
    const std::string& storedToken() const {
        return runKeeper() ? app->prefsTexts().rkAccessToken : app->prefsTexts().uaAccessToken;
    }
    const std::string& storedName() const {
        return runKeeper() ? app->prefsTexts().rkName : app->prefsTexts().uaName;
    }
};

// Settings, connect: the sign-in page in the program; the browser's redirect, handed back
// through the bar, connects, and the row shows the account.
TEST_P(ServiceSignInDisplayTest, SettingsConnectShowsTheSignInPageAndTheHandedRedirectConnects) {
    json tree = tapInSettings("btn" + prefix() + "Connect");
    const json* web = DisplayClient::named(tree, "webView");
    ASSERT_NE(web, nullptr) << tree.dump(1);
    const std::string page = (*web)["url"].get<std::string>();
    // The address is asked of the client a second time while its sign-in is open, so it has to
    // stay the same between the two calls for this to hold.
    EXPECT_EQ(page, runKeeper() ? app->web().runKeeperClient().authorizationURL()
                                : app->web().underArmourClient().authorizationURL());
    EXPECT_NE(DisplayClient::named(tree, "lblInfo"), nullptr);
    checkLayout();
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / ("OAuthWeb-" + prefix() + "-app-" + (tablet() ? "tablet" : "phone") + ".png"))
            .string()));

    // The person's browser opens the page and lands on the redirect.
    const std::string redirect = kvtest::OAuthPage::follow(loop, page);
    ASSERT_FALSE(redirect.empty());

    post({{"type", "url"}, {"url", redirect}});
    ASSERT_TRUE(kvtest::waitFor(
        loop, [&] { return !storedName().empty(); }, 10));
    EXPECT_EQ(storedToken(), runKeeper() ? rk.accessToken() : ua.accessToken());
    EXPECT_TRUE(runKeeper() ? app->web().runKeeperClient().connected()
                            : app->web().underArmourClient().connected());
    // The stored name can be there before the screen has caught up. One more turn lets the page
    // close and the row take the account before they are checked.
    loop.advance(1);
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    tree = client->tree();
    const json* name = DisplayClient::named(tree, "lbl" + prefix() + "Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ((*name)["text"],
              fnd::localized("svcAccount") + ": " + (runKeeper() ? "Test Runner" : "Test L."));
    // The account and the last transfers are not written in a grey that fades into the row.
    ui::testing::Driver views(loop, *app->window());
    // A label that is not found is skipped, so this loop checks the colour of those present and
    // does not prove that the captions exist. The caption is added to the failure to tell which of
    // the three it was.
    for (const auto& caption : {"Name", "Exp", "Imp"})
        if (auto* label = views.find<ui::Label>("lbl" + prefix() + caption))
            EXPECT_FALSE(label->textColor() == app->theme().clrGreyText) << caption;
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / ("Settings-" + prefix() + "-connected-" + (tablet() ? "tablet" : "phone") + ".png"))
            .string()));
}

// Cancel on the sign-in page gives the sign-in up: the redirect the browser still lands on
// connects nothing.
TEST_P(ServiceSignInDisplayTest, CancelForgetsTheSignInAndALaterRedirectConnectsNothing) {
    json tree = tapInSettings("btn" + prefix() + "Connect");
    const json* web = DisplayClient::named(tree, "webView");
    ASSERT_NE(web, nullptr) << tree.dump(1);
    // The address is copied before Cancel, since the page that shows it is gone afterwards and the
    // browser has still to follow it.
    const std::string page = (*web)["url"].get<std::string>();
    tapNamed("btnCancel");
    EXPECT_EQ(app->navController()->presentedViewController(), nullptr);
    const std::string redirect = kvtest::OAuthPage::follow(loop, page);
    ASSERT_FALSE(redirect.empty());
    post({{"type", "url"}, {"url", redirect}});
    // The condition is never true, so the loop runs for the whole limit. That gives a token
    // request started by mistake the time to finish; without it the checks below could pass merely
    // because they came too early.
    kvtest::waitFor(
        loop, [] { return false; }, 1);
    loop.advance(1);
    EXPECT_TRUE(storedToken().empty());
    EXPECT_FALSE(runKeeper() ? app->web().runKeeperClient().connected()
                             : app->web().underArmourClient().connected());
}

// Two Bool generators combine to four runs, device first and service second, in the order the
// fixture's accessors read the tuple. The pair (true, false) is named TabletUnderArmour; gtest
// needs these names unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Devices, ServiceSignInDisplayTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Tablet" : "Phone") +
                                    (std::get<1>(info.param) ? "RunKeeper" : "UnderArmour");
                         });

// Under Armour on the phone and the tablet: a refused sign-in, and a redirect of another
// sign-in, close the sign-in page and then say why.
class UaRefusedSignInDisplayTest : public ServicesDisplayTest,
                                   public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(GetParam() ? ui::DeviceProfile::tablet768x1024()
                                          : ui::DeviceProfile::phone375x667());
        ServicesDisplayTest::SetUp();
    }
};

TEST_P(UaRefusedSignInDisplayTest, TheReasonShowsAfterThePageCloses) {
    struct Case {
        // The name serves both as the trace and as part of the snapshot's file name, so it must
        // differ between cases or the later picture overwrites the earlier.
        const char* name;
        const char* refusal;
        bool forged;
        const char* reasonKey;
    };
    for (const Case& c : {Case{"refused", "access_denied", false, "uaEr_access_denied"},
                          Case{"other state", "", true, "uaEr_state"}}) {
        SCOPED_TRACE(c.name);
        // Set on every round, before the page is followed, so that the second case does not
        // inherit the first one's refusal.
        ua.refusal = c.refusal;
        json tree = tapInSettings("btnUAConnect");
        const json* web = DisplayClient::named(tree, "webView");
        ASSERT_NE(web, nullptr) << tree.dump(1);
        std::string redirect = kvtest::OAuthPage::follow(loop, (*web)["url"].get<std::string>());
        ASSERT_FALSE(redirect.empty());
        if (c.forged) {
            const auto at = redirect.find("state=");
            ASSERT_NE(at, std::string::npos);
            // Everything from "state=" to the end is replaced: "...?code=1&state=abc" becomes
            // "...?code=1&state=forged". Parameters standing before the state survive, while any
            // that follow it are dropped.
            redirect = redirect.substr(0, at) + "state=forged";
        }
        post({{"type", "url"}, {"url", redirect}});
        // No wait stands between the redirect and these checks, so the page must have closed and
        // the reason must show by the time post returns.
        tree = client->tree();
        EXPECT_EQ(DisplayClient::named(tree, "webView"), nullptr);
        const json* alert = shownAlert(tree);
        ASSERT_NE(alert, nullptr) << tree.dump(1);
        EXPECT_EQ((*alert)["alert"]["title"], fnd::localized("Error"));
        EXPECT_EQ((*alert)["alert"]["message"], fnd::localized(c.reasonKey));
        checkLayout();
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(*app->window(),
                                         (out / (std::string("Settings-UA-") + c.name + "-" +
                                                 (GetParam() ? "tablet" : "phone") + ".png"))
                                             .string()));
        // Both cases run in the same app, so the alert has to be answered before the next round
        // can open the settings and tap Connect again.
        post({{"type", "answer"}, {"title", fnd::localized("Close")}});
        EXPECT_TRUE(app->prefsTexts().uaAccessToken.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, UaRefusedSignInDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

// The phone, signed in to Under Armour, with today's session logged.
class UaExportDisplayTest : public ServicesDisplayTest {
  protected:
    void SetUp() override {
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
        ServicesDisplayTest::SetUp();
        signInWithTodayLogged(1);
    }
};

// Settings, send to Under Armour, today: a workout per move reaches the service and the
// result shows.
TEST_F(UaExportDisplayTest, SendTodayPostsEachMoveAndShowsSuccess) {
    json tree = tapInSettings("btnUAExp");
    const json* sheet = shownAlert(tree);
    ASSERT_NE(sheet, nullptr) << tree.dump(1);
    ASSERT_EQ((*sheet)["alert"]["actions"][0]["title"], fnd::localized("Today"));
    post(sheetButton(*sheet, 0));
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [&] {
            // Each poll also moves the program on by a twentieth of a second, so that its timers
            // and transitions proceed while the peer's replies come in.
            loop.advance(0.05);
            // Both conditions are needed: the workouts can reach the peer before the result is
            // drawn, and an alert by itself does not show that both were sent.
            return ua.workouts().size() == 2 && shownAlert(client->tree()) != nullptr;
        },
        30));
    tree = client->tree();
    sheet = shownAlert(tree);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ((*sheet)["alert"]["title"], fnd::localized("Success"));
    EXPECT_EQ((*sheet)["alert"]["actions"][0]["title"], fnd::localized("Close"));
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(
        ui::writeSnapshotPng(*app->window(), (out / "Settings-UA-exported-phone.png").string()));
    std::vector<std::string> names;
    for (const auto& w : ua.workouts()) names.push_back(w.value("name", ""));
    // Both lists are sorted, so the order in which the workouts arrive does not matter. A workout
    // without a name counts as an empty string and fails the comparison instead of throwing.
    std::sort(names.begin(), names.end());
    kvtest::WkLogTestLog log(*app->kv());
    std::vector<std::string> expected = {log.weights()->getName(), log.cardio()->getName()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// Signed in to RunKeeper, with today's session logged; on the phone and the tablet.
class RkExportDisplayTest : public ServicesDisplayTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(GetParam() ? ui::DeviceProfile::tablet768x1024()
                                          : ui::DeviceProfile::phone375x667());
        ServicesDisplayTest::SetUp();
        signInWithTodayLogged(0);
    }
};

// Settings, send to RunKeeper, today: the cardio move and the session's strength activity reach
// the service and the result shows.
TEST_P(RkExportDisplayTest, SendTodayPostsTheSessionAndShowsSuccess) {
    json tree = tapInSettings("btnRKExp");
    const json* sheet = shownAlert(tree);
    ASSERT_NE(sheet, nullptr) << tree.dump(1);
    ASSERT_EQ((*sheet)["alert"]["actions"][0]["title"], fnd::localized("Today"));
    tapToday(*sheet);
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [&] {
            loop.advance(0.05);
            // The tree is held in a local because the alert's title is read after the lookup. An
            // alert titled rkSendTo does not end the wait, but any other does, an error included,
            // so a failed export is reported by the title check below and not by a timeout.
            const json shown = client->tree();
            const json* alert = shownAlert(shown);
            return alert && (*alert)["alert"]["title"] != fnd::localized("rkSendTo");
        },
        30))
        << client->tree().dump(1);
    tree = client->tree();
    sheet = shownAlert(tree);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ((*sheet)["alert"]["title"], fnd::localized("Success"));
    checkLayout();
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / (std::string("Settings-RK-exported-") + (GetParam() ? "tablet" : "phone") + ".png"))
            .string()));
    const auto strength = rk.activities(kvtest::RunKeeperPeer::kStrength);
    ASSERT_EQ(strength.size(), 1u);
    kvtest::WkLogTestLog log(*app->kv());
    EXPECT_EQ(strength[0]["exercises"][0]["secondary_type"], log.weights()->getName());
    EXPECT_EQ(rk.activities(kvtest::RunKeeperPeer::kFitness).size(), 1u);
}

// Settings, get from RunKeeper, today: today's run, whose type names a library exercise, goes
// into the log without a preview.
TEST_P(RkExportDisplayTest, GetTodayPutsTheRunIntoTheLog) {
    const auto start = fnd::clock().now() - 600;
    // The run began ten minutes ago and lasted five, so it is already over. The start is written
    // in GMT to agree with the offset of 0, and the fixed locale keeps day and month names in
    // English whatever the device's language.
    rk.addActivity(
        kvtest::RunKeeperPeer::kFitness,
        {{"type", "Running"},
         {"duration", 300},
         {"start_time", fnd::DateFormatter::withPattern("EE, d MMM yyyy HH:mm:ss", "en_US_POSIX",
                                                        fnd::TimeZone::gmt())
                            .format(start)},
         {"utc_offset", 0}});
    chooseToday("btnRKImp");
    const double today = fnd::Calendar::current().startOfDay(fnd::clock().now());
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [&] {
            loop.advance(0.05);
            // The search is limited to sessions from RunKeeper within today's 86400 seconds. The
            // session logged in SetUp must not count, or the wait would end at once and two keys
            // would come back.
            return !app->kv()->log().exlogELMoveDatesForDomain("rk", today, today + 86400).empty();
        },
        30));
    const auto keys = app->kv()->log().exlogELMoveDatesForDomain("rk", today, today + 86400);
    ASSERT_EQ(keys.size(), 1u);
    auto session = app->kv()->log().exlogELDay(keys[0], nullptr);
    ASSERT_EQ(session->moves->size(), 1u);
    EXPECT_EQ(session->moves->front()->ex->getName(), "Running");
    EXPECT_EQ(session->moves->front()->ttltm, 300);
    EXPECT_EQ(DisplayClient::named(client->tree(), "tblImport"), nullptr);
}

// Settings, get from RunKeeper, today, with the sign-in revoked: the alert says in words that
// the import failed and why, keeps the service's reply to itself, and Connect signs in again.
TEST_P(RkExportDisplayTest, ARevokedSignInFailsTheImportInWordsAndOffersToConnect) {
    // The route is replaced after SetUp has signed in, so the app still believes it is connected
    // and learns of the refusal from the 401 to its first listing of activities.
    rk.peer().route("GET", kvtest::RunKeeperPeer::kFitness,
                    {kvtest::PeerReply::json({{"reason", "Invalid token"}}, 401)});
    chooseToday("btnRKImp");
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [&] {
            loop.advance(0.05);
            const json shown = client->tree();
            const json* alert = shownAlert(shown);
            return alert && (*alert)["alert"]["title"] == fnd::localized("Error");
        },
        30));
    json tree = client->tree();
    const json* alert = shownAlert(tree);
    ASSERT_NE(alert, nullptr);
    // The message is compared whole: what failed, a blank line, the step that failed, then the
    // reason. Any part of the peer's "Invalid token" in it would therefore fail the test.
    EXPECT_EQ((*alert)["alert"]["message"], fnd::localized("rkNotImported") + "\n\n" +
                                                fnd::localized("rkErOp_ListCardio") + "\n" +
                                                fnd::localized("svcErSignIn"));
    ASSERT_EQ((*alert)["alert"]["actions"].size(), 2u);
    checkLayout();
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / (std::string("Settings-RK-revoked-") + (GetParam() ? "tablet" : "phone") + ".png"))
            .string()));
    // Connect is chosen by its title, so the order of the alert's two buttons is free to change.
    post({{"type", "answer"}, {"title", fnd::localized("Connect")}});
    tree = client->tree();
    EXPECT_NE(DisplayClient::named(tree, "webView"), nullptr) << tree.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Devices, RkExportDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace

namespace {

// Signed in to Under Armour, with today's session logged; on the phone and the tablet.
class UaImportDisplayTest : public ServicesDisplayTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ui::Device::setProfile(GetParam() ? ui::DeviceProfile::tablet768x1024()
                                          : ui::DeviceProfile::phone375x667());
        ServicesDisplayTest::SetUp();
        signInWithTodayLogged(1);
    }
};

// Settings, get from Under Armour, today: a workout of a type no exercise stands for opens the
// preview; OK puts it into the log as a session of its own and the preview goes.
TEST_P(UaImportDisplayTest, GetTodayWithAnUnmappedTypeOpensThePreviewAndOKSaves) {
    const double now = fnd::clock().now();
    const double today = fnd::Calendar::current().startOfDay(now);
    // An hour after today's start, or at most now.
    const double start = std::min(now, today + 3600);
    ua.addWorkout(
        {{"start_datetime", fnd::DateFormatter::withPattern("yyyy-MM-dd'T'HH:mm:ss'Z'",
                                                            "en_US_POSIX", fnd::TimeZone::gmt())
                                .format(start)},
         {"name", "Circuit"},
         {"aggregates", {{"elapsed_time_total", 1200}}}},
        2);
    chooseToday("btnUAImp");
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [&] {
            loop.advance(0.05);
            return DisplayClient::named(client->tree(), "tblImport") != nullptr;
        },
        30))
        << client->tree().dump(1);
    // While the preview is open nothing may have been saved, which also shows that the session
    // from SetUp is not taken for an imported one.
    EXPECT_TRUE(app->kv()->log().exlogELMoveDatesForDomain("ua", today, today + 86400).empty());
    checkLayout();
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / (std::string("UAExImport-app-") + (GetParam() ? "tablet" : "phone") + ".png"))
            .string()));

    json tree = client->tree();
    const json* ok = DisplayClient::named(tree, "btnOK");
    ASSERT_NE(ok, nullptr);
    act({{"type", "tap"}, {"view", (*ok)["id"]}}, tree);
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [&] {
            loop.advance(0.05);
            // The preview's disappearance is taken as the sign that the save is done, and the log
            // is read right after it.
            return DisplayClient::named(client->tree(), "tblImport") == nullptr;
        },
        10));
    const auto keys = app->kv()->log().exlogELMoveDatesForDomain("ua", today, today + 86400);
    ASSERT_EQ(keys.size(), 1u);
    // The key is that of today's session number 2, so the import stands beside the session logged
    // in SetUp and is not merged into it.
    EXPECT_EQ(keys[0], ELDay::dateTimeForDate(today, 2));
    auto session = app->kv()->log().exlogELDay(keys[0], nullptr);
    EXPECT_EQ(session->title, "Circuit");
    ASSERT_EQ(session->moves->size(), 1u);
    EXPECT_EQ(session->moves->front()->ex->getIdn(), 417);
    EXPECT_EQ(session->moves->front()->ttltm, 1200);
}

// The single flag is the device, true for the tablet, and gives the runs the names Phone and
// Tablet.
INSTANTIATE_TEST_SUITE_P(Devices, UaImportDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
