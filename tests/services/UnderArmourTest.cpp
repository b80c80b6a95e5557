#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/KVTimeBounds.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/services/KVUnderArmour.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/OAuthPage.h"
#include "tests/support/web/RefusedRedirects.h"
#include "tests/support/web/TestCa.h"
#include "tests/support/web/UnderArmourPeer.h"

namespace kvtest {
namespace {

const std::string kUaRedirect = "KV2uaua-id://oauth2";
using Form = std::vector<std::pair<std::string, std::string>>;

// The client on a manual loop against the peer, with a recording delegate.
class UnderArmour : public ::testing::Test {
  protected:
    UnderArmour() {
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::Bundle::main().setLanguage("en");
        configure(ua.apiUrl());
    }
    ~UnderArmour() override {
        client.reset();
        fnd::Settings::shared().replace({});
    }

    void configure(const std::string& api, const std::string& access = {},
                   const std::string& refresh = {}, fnd::AbsTime refreshTime = 0) {
        fnd::Settings::shared().replace({{"underArmourClientID", "ua-id"},
                                         {"underArmourClientSecret", "ua-secret"},
                                         {"underArmourApiUrl", api},
                                         {"underArmourAuthUrl", ua.authUrl()}});
        client = std::make_unique<KVUnderArmour>(
            http, loop, KVServiceSettings(KVServiceSettings::Feature::UnderArmour), access, refresh,
            refreshTime, kUaRedirect, KV_BUNDLE_DIR,
            KVUnderArmour::Presenter{
                [this](const std::string& url) { pages.push_back(url); },
                [this](const std::string& text) { messages.push_back(text); }});
        client->delegate = {.uaConnected = [this] { events.push_back("connected"); },
                            .uaConnectionFailed =
                                [this](const KVServiceError& error) {
                                    events.push_back("failed");
                                    errors.push_back(error);
                                },
                            .uaGotProfile = [this] { events.push_back("profile"); },
                            .uaAccessRenewed = [this] { events.push_back("renewed"); },
                            .uaGotWorkouts =
                                [this](const std::vector<std::shared_ptr<WMove>>& moves,
                                       const std::optional<KVServiceError>& error) {
                                    events.push_back("workouts");
                                    imported = moves;
                                    if (error) errors.push_back(*error);
                                },
                            .hideActIndMsg = [this] { events.push_back("hide"); }};
    }

    bool settle(std::size_t count) {
        return waitFor(
            loop, [&] { return events.size() >= count; }, 20);
    }

    // The redirect the peer's authorisation page sends the browser to.
    std::string authorize() {
        client->tryToAuthorize();
        EXPECT_FALSE(pages.empty());
        const std::string redirect = OAuthPage::follow(loop, pages.back());
        EXPECT_FALSE(redirect.empty());
        return redirect;
    }

    // Signed in and the profile read.
    void connect() {
        client->handleOpenURL(authorize());
        ASSERT_TRUE(settle(1));
        ASSERT_TRUE(client->connected());
        client->getProfile();
        ASSERT_TRUE(settle(2));
        ASSERT_EQ(client->profile().userID, 31337);
        events.clear();
    }

    std::vector<PeerRequest> requestsTo(const std::string& path) {
        std::vector<PeerRequest> out;
        for (auto& r : ua.peer().requests())
            if (r.path == path) out.push_back(r);
        return out;
    }

    UnderArmourPeer ua{"ua-id", "ua-secret"};
    fnd::ManualClock clock{600000000};
    fnd::ManualRunLoop loop{clock};
    net::HttpClient http{loop};
    std::unique_ptr<KVUnderArmour> client;
    std::vector<std::string> pages, messages, events;
    std::vector<KVServiceError> errors;
    std::vector<std::shared_ptr<WMove>> imported;
    // A day of the peer's workouts.
    const KVTimeBounds period{478483200, 478569600};
};

TEST_F(UnderArmour, SignsInWithTheCodeOfItsOwnPageAndReadsTheProfile) {
    const std::string redirect = authorize();
    const auto page = ua.peer().requests().back();
    EXPECT_EQ(page.path, "/v7.1/oauth2/uacf/authorize/");
    EXPECT_EQ(page.query.at("redirect_uri"), kUaRedirect);
    EXPECT_EQ(page.query.at("response_type"), "code");
    EXPECT_EQ(page.query.at("state").size(), 32u);
    client->handleOpenURL(redirect);
    EXPECT_TRUE(client->isAuthorizing());
    // A second redirect, or a refresh, while the token request runs is refused.
    client->handleOpenURL(redirect);
    client->refreshAccess();
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "failed", "connected"}));
    EXPECT_EQ(errors[0].reasonKey, "uaEr_101");
    EXPECT_EQ(errors[1].code, 101);
    EXPECT_EQ(client->accessToken(), ua.accessToken());
    EXPECT_EQ(client->refreshToken(), ua.refreshToken());
    EXPECT_DOUBLE_EQ(client->refreshTime(), clock.now() + 5184000);
    EXPECT_TRUE(client->connected());
    EXPECT_TRUE(client->needRefreshProfile());

    const auto tokens = requestsTo("/v7.1/oauth2/uacf/access_token/");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].form, (Form{{"grant_type", "authorization_code"},
                                    {"code", KVUtils::paramsFromUrlQuery(
                                                 redirect.substr(redirect.find('?') + 1))["code"]},
                                    {"client_id", "ua-id"},
                                    {"client_secret", "ua-secret"}}));
    EXPECT_EQ(tokens[0].header("Api-Key"), "ua-id");
    EXPECT_FALSE(tokens[0].header("Authorization"));

    events.clear();
    client->getProfile();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(events, std::vector<std::string>{"profile"});
    EXPECT_EQ(client->profile().userID, 31337);
    EXPECT_EQ(client->profile().name, "Test L.");
    EXPECT_FALSE(client->needRefreshProfile());
    EXPECT_EQ(ua.peer().requests().back().header("Authorization"), "Bearer " + ua.accessToken());
    // The state is spent: the same redirect again is refused.
    client->handleOpenURL(redirect);
    EXPECT_EQ(errors.back().reasonKey, "uaEr_state");
}

TEST_F(UnderArmour, RefusedRedirectsNeverExchangeACode) {
    for (const auto& c : RefusedRedirect::cases()) {
        SCOPED_TRACE(c.name);
        errors.clear();
        client->tryToAuthorize();
        client->handleOpenURL(c.url(kUaRedirect, pages.back()));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].code, 100);
        EXPECT_EQ(errors[0].reasonKey, std::string("uaEr_") + c.reason);
        EXPECT_NE(errors[0].localizedFailureReason(), errors[0].reasonKey);
        EXPECT_FALSE(client->isAuthorizing());
    }
    EXPECT_EQ(ua.peer().requestCount(), 0u);
}

TEST_F(UnderArmour, TokenLifetimeComesFromExpiresIn) {
    struct Case {
        const char* name;
        nlohmann::json reply;
        double lifetime;
    };
    const nlohmann::json base = {{"access_token", "a"}, {"refresh_token", "r"}};
    const auto with = [&base](nlohmann::json value) {
        auto reply = base;
        reply["expires_in"] = std::move(value);
        return reply;
    };
    const std::vector<Case> cases = {
        {"text", with("3600"), 3600},
        {"number", with(3600), 3600},
        {"zero", with(0), 5184000},
        {"negative", with(-5), 5184000},
        {"missing", base, 5184000},
        {"bool", with(true), 5184000},
        {"array", with(nlohmann::json::array()), 5184000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ua.peer().route("POST", "/v7.1/oauth2/uacf/access_token/", {PeerReply::json(c.reply)});
        events.clear();
        client->handleOpenURL(authorize());
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(events, std::vector<std::string>{"connected"});
        EXPECT_DOUBLE_EQ(client->refreshTime(), clock.now() + c.lifetime);
    }
    // The token counts as expired the moment its refresh time comes, although it is held.
    clock.set(client->refreshTime() - 1);
    EXPECT_TRUE(client->connected());
    clock.advance(1);
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(client->accessToken(), "a");
}

TEST_F(UnderArmour, TokenReplyWithoutTextTokenFailsSignIn) {
    for (const std::string body : {R"({"access_token": 12, "refresh_token": "r"})",
                                   R"({"token_type": "Bearer"})", "[]", "<html>hi</html>"}) {
        SCOPED_TRACE(body);
        ua.peer().route("POST", "/v7.1/oauth2/uacf/access_token/", {PeerReply{.body = body}});
        events.clear();
        errors.clear();
        client->handleOpenURL(authorize());
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(events, std::vector<std::string>{"failed"});
        EXPECT_EQ(errors[0].code, 200);
        EXPECT_EQ(errors[0].reasonText, body);
        EXPECT_FALSE(client->connected());
        EXPECT_EQ(client->refreshToken(), "");
    }
}

TEST_F(UnderArmour, AfterTheRefreshTimeTheProfileRequestRefreshesInstead) {
    connect();
    const std::string oldAccess = client->accessToken();
    const std::string oldRefresh = client->refreshToken();
    clock.set(client->refreshTime() + 1);
    client->getProfile();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(events, std::vector<std::string>{"connected"});
    EXPECT_TRUE(requestsTo("/v7.1/user/self/").size() == 1u);
    const auto refresh = requestsTo("/v7.1/oauth2/uacf/access_token/").back();
    EXPECT_EQ(refresh.form, (Form{{"grant_type", "refresh_token"},
                                  {"client_id", "ua-id"},
                                  {"client_secret", "ua-secret"},
                                  {"refresh_token", oldRefresh}}));
    EXPECT_EQ(refresh.header("Authorization"), "Bearer " + oldAccess);
    EXPECT_EQ(client->accessToken(), ua.accessToken());
    EXPECT_NE(client->accessToken(), oldAccess);
    EXPECT_TRUE(client->connected());

    // A refresh reply without a refresh token keeps the access token it brought.
    ua.peer().route("POST", "/v7.1/oauth2/uacf/access_token/",
                    {PeerReply::json({{"access_token", "only-access"}, {"expires_in", 60}})});
    events.clear();
    client->refreshAccess();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(client->accessToken(), "only-access");
    EXPECT_EQ(client->refreshToken(), "");

    // A refused refresh changes nothing.
    ua.peer().route("POST", "/v7.1/oauth2/uacf/access_token/",
                    {PeerReply::json({{"error", "invalid_grant"}}, 400)});
    const fnd::AbsTime time = client->refreshTime();
    events.clear();
    errors.clear();
    client->refreshAccess();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_EQ(errors[0].code, 400);
    EXPECT_EQ(client->accessToken(), "only-access");
    EXPECT_EQ(client->refreshTime(), time);
}

TEST_F(UnderArmour, PendingImportRunsAfterTheRefreshAndTheProfile) {
    // A start after the refresh time: tokens held, the profile never read.
    connect();
    const std::string refresh = client->refreshToken();
    const fnd::AbsTime expired = client->refreshTime();
    clock.set(expired + 10);
    configure(ua.apiUrl(), client->accessToken(), refresh, expired);
    client->getWorkoutsForPeriod(period);
    ASSERT_TRUE(client->errorIfBusy());
    EXPECT_EQ(client->errorIfBusy()->code, 101);
    // The profile's reply clears the pending import and schedules it.
    ASSERT_TRUE(waitFor(
        loop, [&] { return !client->errorIfBusy(); }, 20));
    EXPECT_EQ(requestsTo("/v7.1/user/self/").size(), 2u);
    EXPECT_TRUE(requestsTo("/v7.1/workout/").empty());
    // The new tokens are handed over at once; no sign-in is reported.
    EXPECT_EQ(events, std::vector<std::string>{"renewed"});
    EXPECT_EQ(client->refreshToken(), ua.refreshToken());
    EXPECT_NE(client->refreshToken(), refresh);
    loop.advance(0.1);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(events.back(), "workouts");
    ASSERT_EQ(requestsTo("/v7.1/workout/").size(), 1u);
    EXPECT_EQ(requestsTo("/v7.1/workout/")[0].query.at("user"), "31337");

    // In order now: the list is asked for at once.
    client->getWorkoutsForPeriod(period);
    EXPECT_EQ(client->errorIfBusy()->code, 103);
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(requestsTo("/v7.1/user/self/").size(), 2u);

    // A refused refresh drops the import.
    clock.set(client->refreshTime() + 1);
    ua.peer().route("POST", "/v7.1/oauth2/uacf/access_token/",
                    {PeerReply::json({{"error", "invalid_grant"}}, 400)});
    events.clear();
    client->getWorkoutsForPeriod(period);
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    loop.advance(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_FALSE(client->errorIfBusy());
    EXPECT_EQ(requestsTo("/v7.1/workout/").size(), 2u);
}

TEST_F(UnderArmour, PendingImportWithoutUserIdIsDroppedAndTheIndicatorHidden) {
    connect();
    configure(ua.apiUrl(), client->accessToken(), client->refreshToken(), client->refreshTime());
    ua.peer().route("GET", "/v7.1/user/self/", {PeerReply::json({{"first_name", "Ann"}})});
    client->getWorkoutsForPeriod(period);
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(events, std::vector<std::string>{"hide"});
    loop.advance(1);
    EXPECT_TRUE(requestsTo("/v7.1/workout/").empty());
    EXPECT_FALSE(client->errorIfBusy());
}

TEST_F(UnderArmour, BusyClientRefusesAnotherTransfer) {
    connect();
    ua.peer().route("GET", "/v7.1/workout/", {PeerReply{.body = "{}", .delay = 0.5}});
    client->getWorkoutsForPeriod(period);
    for (int i = 0; i < 2; ++i) {
        if (i == 0)
            client->getWorkoutsForPeriod(period);
        else
            client->saveWorkoutsForPeriod(period);
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(errors.back().code, 103);
        EXPECT_EQ(errors.back().reasonKey, "uaEr_103");
    }
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(events.back(), "workouts");
    EXPECT_FALSE(client->errorIfBusy());
}

TEST_F(UnderArmour, FailedProfileRequestsGiveTheirErrorAfterTheRetryRule) {
    connect();
    struct Case {
        const char* name;
        std::vector<PeerReply> replies;
        int code;
        const char* reasonKey;
        std::string reasonText;
        std::size_t tries;
    };
    const std::vector<Case> cases = {
        {"403 with reason",
         {PeerReply::json({{"reason", "Not Allowed"}}, 403)},
         100,
         "uaEr_not allowed",
         "",
         1},
        {"403 without", {PeerReply{.status = 403, .body = "nope"}}, 403, "svcErRefused", "nope", 1},
        {"404", {PeerReply{.status = 404, .body = "gone"}}, 404, "svcErRefused", "gone", 1},
        {"503 always", {PeerReply{.status = 503, .body = "down"}}, 503, "svcErFault", "down", 5},
        {"redirect",
         {PeerReply{.status = 302, .headers = {{"Location", ua.peer().url("/elsewhere")}}}},
         302,
         "svcErRefused",
         "",
         1},
        // A profile that cannot be read must not pass for an empty one.
        {"not JSON", {PeerReply::garbage()}, 200, "svcErUnreadable", PeerReply::garbage().body, 1},
        {"a list", {PeerReply{.body = "[]"}}, 200, "svcErUnreadable", "[]", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ua.peer().route("GET", "/v7.1/user/self/", c.replies);
        const std::size_t before = ua.peer().requestCount();
        events.clear();
        errors.clear();
        client->getProfile();
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(events, std::vector<std::string>{"failed"});
        EXPECT_EQ(errors[0].domain, KVUnderArmour::kErrorDomain);
        EXPECT_EQ(errors[0].code, c.code);
        EXPECT_EQ(errors[0].reasonKey, c.reasonKey);
        EXPECT_EQ(errors[0].reasonText, c.reasonText);
        EXPECT_EQ(errors[0].descriptionKey, "");
        EXPECT_EQ(ua.peer().requestCount() - before, c.tries);
    }
    EXPECT_TRUE(requestsTo("/elsewhere").empty());

    // Members of the wrong kind read as missing; an id given as text counts.
    struct Reply {
        std::string body;
        std::int64_t id;
    };
    for (const auto& r : std::vector<Reply>{{R"({"id": "31337"})", 31337},
                                            {R"({"id": 31337})", 31337},
                                            {R"({"id": "1/../2"})", 0}}) {
        SCOPED_TRACE(r.body);
        ua.peer().route("GET", "/v7.1/user/self/", {PeerReply{.body = r.body}});
        events.clear();
        client->getProfile();
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(events, std::vector<std::string>{"profile"});
        EXPECT_EQ(client->profile().userID, r.id);
        EXPECT_EQ(client->profile().name, "");
    }
}

TEST_F(UnderArmour, ErrorsOfFailedRequests) {
    const TestCa other("Other test CA");
    LoopbackPeer stranger(other.loopbackLeaf());
    struct Case {
        const char* name;
        PeerReply reply;
        bool strangerPeer;
        int code;
        const char* reasonKey;
        std::string reasonText;
    };
    const std::vector<Case> cases = {
        {"403 with reason", PeerReply::json({{"reason", "Quota"}}, 403), false, 100, "uaEr_quota",
         ""},
        {"403 without", PeerReply{.status = 403, .body = "no"}, false, 403, "svcErRefused", "no"},
        {"500 with a body", PeerReply{.status = 500, .body = "broken"}, false, 500, "svcErFault",
         "broken"},
        {"other CA", PeerReply{}, true, CURLE_PEER_FAILED_VERIFICATION, "svcErUnreachable", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ua.peer().route("DELETE", "/v7.1/workout/7/", {c.reply});
        const std::string url =
            (c.strangerPeer ? stranger.url() : ua.apiUrl()) + "/v7.1/workout/7/";
        auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Delete, url);
        request->userInfo = {{"op", 3}, {"success", "yes"}};
        bool done = false;
        request->onFinished = request->onFailed = [&done](net::HttpRequest&) { done = true; };
        http.start(request);
        ASSERT_TRUE(waitFor(
            loop, [&] { return done; }, 10));
        const auto error = client->uaWebAppError(*request);
        EXPECT_EQ(error.domain,
                  c.strangerPeer ? KVServiceError::kTransportDomain : KVUnderArmour::kErrorDomain);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.reasonKey, c.reasonKey);
        if (c.strangerPeer)
            EXPECT_FALSE(error.reasonText.empty());
        else
            EXPECT_EQ(error.reasonText, c.reasonText);
        EXPECT_EQ(error.descriptionKey, "uaErOp_DelWorkout");
        EXPECT_EQ(error.success, "yes");
    }
    EXPECT_EQ(stranger.requestCount(), 0u);
}

TEST_F(UnderArmour, DisconnectForgetsBothTokensAtOnce) {
    configure(ua.apiUrl(), "stored-access", "stored-refresh", clock.now() + 100);
    EXPECT_TRUE(client->connected());
    client->disconnect();
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(client->accessToken(), "");
    EXPECT_EQ(client->refreshToken(), "");
    EXPECT_EQ(client->refreshTime(), 0);
    ASSERT_TRUE(waitFor(
        loop, [&] { return ua.peer().requestCount() == 1; }, 10));
    const auto deletion = ua.peer().requests().back();
    EXPECT_EQ(deletion.method, "DELETE");
    EXPECT_EQ(deletion.path, "/v7.1/oauth2/connection/");
    EXPECT_EQ(deletion.query,
              (std::map<std::string, std::string>{{"user_id", "0"}, {"client_id", "ua-id"}}));
    EXPECT_EQ(deletion.header("Authorization"), "Bearer stored-access");

    // Signed in: the connection is deleted at the service too.
    connect();
    client->disconnect();
    ASSERT_TRUE(waitFor(
        loop, [&] { return ua.accessToken().empty(); }, 10));
    EXPECT_EQ(ua.peer().requests().back().query.at("user_id"), "31337");
    EXPECT_EQ(client->profile().userID, 31337);
}

TEST_F(UnderArmour, WithoutSettingsNothingIsSent) {
    fnd::Settings::shared().replace({{"underArmourClientID", "ua-id"}});
    client = std::make_unique<KVUnderArmour>(
        http, loop, KVServiceSettings(KVServiceSettings::Feature::UnderArmour), "stored", "r",
        clock.now() + 100, kUaRedirect, KV_BUNDLE_DIR,
        KVUnderArmour::Presenter{[this](const std::string& url) { pages.push_back(url); },
                                 [this](const std::string& text) { messages.push_back(text); }});
    EXPECT_FALSE(client->connected());
    client->tryToAuthorize();
    client->getProfile();
    client->refreshAccess();
    client->disconnect();
    EXPECT_TRUE(pages.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("underArmourClientSecret"), std::string::npos);
    loop.advance(1);
    EXPECT_EQ(ua.peer().requestCount(), 0u);
}

TEST(UnderArmourScheme, ComesFromTheRedirectUri) {
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop{clock};
    net::HttpClient http{loop};
    const KVServiceSettings settings(KVServiceSettings::Feature::UnderArmour);
    EXPECT_EQ(KVUnderArmour(http, loop, settings, "", "", 0, kUaRedirect, KV_BUNDLE_DIR, {})
                  .authRedirectScheme(),
              "kv2uaua-id");
    EXPECT_EQ(KVUnderArmour(http, loop, settings, "", "", 0, "kv2ua:oauth2", KV_BUNDLE_DIR, {})
                  .authRedirectScheme(),
              "");
}

TEST(UnderArmourProfile, NameFromFirstNameAndLastInitial) {
    struct Case {
        nlohmann::json reply;
        const char* name;
    };
    const std::vector<Case> cases = {
        {{{"first_name", "Ann"}, {"last_initial", "B."}, {"last_name", "Brown"}}, "Ann B."},
        {{{"first_name", "Ann"}, {"last_initial", ""}, {"last_name", "Brown"}}, "Ann Brown"},
        {{{"first_name", "Ann"}}, "Ann"},
        {{{"last_name", "Brown"}}, "Brown"},
        {{{"first_name", 7}, {"last_initial", "B."}}, "B."},
        {nlohmann::json::object(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        KVUnderArmourProfile profile;
        profile.name = "before";
        profile.takeProfile(c.reply);
        EXPECT_EQ(profile.name, c.name);
    }
}

}  // namespace
}  // namespace kvtest
