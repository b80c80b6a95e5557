#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/services/KVRunKeeper.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/OAuthPage.h"
#include "tests/support/web/RefusedRedirects.h"
#include "tests/support/web/RunKeeperPeer.h"
#include "tests/support/web/TestCa.h"

namespace kvtest {
namespace {

const std::string kRedirect = "KV2rkrk-id://oauth2";

// The client on a manual loop against the peer, with a recording delegate.
class RunKeeper : public ::testing::Test {
  protected:
    RunKeeper() {
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::Bundle::main().setLanguage("en");
        configure(rk.webUrl(), rk.apiUrl());
    }
    ~RunKeeper() override {
        client.reset();
        fnd::Settings::shared().replace({});
    }

    void configure(const std::string& web, const std::string& api, const std::string& token = {}) {
        fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"},
                                         {"runKeeperClientSecret", "rk-secret"},
                                         {"runKeeperWebUrl", web},
                                         {"runKeeperApiUrl", api}});
        client = std::make_unique<KVRunKeeper>(
            http, loop, KVServiceSettings(KVServiceSettings::Feature::RunKeeper), token, kRedirect,
            KVRunKeeper::Presenter{[this](const std::string& url) { signInPages.push_back(url); },
                                   [this](const std::string& text) { messages.push_back(text); }});
        client->delegate = {.rkConnected = [this] { events.push_back("connected"); },
                            .rkConnectionFailed =
                                [this](const KVServiceError& error) {
                                    events.push_back("failed");
                                    errors.push_back(error);
                                },
                            .rkGotUserId = [this] { events.push_back("userId"); },
                            .rkGotProfile = [this] { events.push_back("profile"); }};
    }

    bool settle(std::size_t count) {
        return waitFor(
            loop, [&] { return events.size() >= count; }, 20);
    }

    // The redirect the peer's authorisation page sends the browser to.
    std::string authorize() {
        client->tryToAuthorize();
        EXPECT_EQ(signInPages.size(), 1u);
        const std::string redirect = OAuthPage::follow(loop, signInPages.back());
        EXPECT_FALSE(redirect.empty());
        return redirect;
    }

    void connect() {
        client->handleOpenURL(authorize());
        ASSERT_TRUE(settle(1));
        ASSERT_TRUE(client->connected());
        events.clear();
    }

    RunKeeperPeer rk{"rk-id", "rk-secret"};
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop{clock};
    net::HttpClient http{loop};
    std::unique_ptr<KVRunKeeper> client;
    std::vector<std::string> signInPages, messages, events;
    std::vector<KVServiceError> errors;
};

TEST_F(RunKeeper, SignsInWithTheCodeOfItsOwnPage) {
    const std::string redirect = authorize();
    const auto page = rk.peer().requests().back();
    EXPECT_EQ(page.query.at("redirect_uri"), kRedirect);
    EXPECT_EQ(page.query.at("response_type"), "code");
    EXPECT_EQ(page.query.at("state").size(), 32u);
    client->handleOpenURL(redirect);
    EXPECT_TRUE(client->isAuthorizing());
    // A second redirect while the token request runs is refused.
    client->handleOpenURL(redirect);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "connected"}));
    EXPECT_EQ(errors[0].code, 101);
    EXPECT_EQ(errors[0].reasonKey, "rkEr_101");
    EXPECT_EQ(client->accessToken(), rk.accessToken());
    EXPECT_TRUE(client->connected());

    const auto token = rk.peer().requests().back();
    EXPECT_EQ(token.path, "/apps/token");
    EXPECT_EQ(
        token.form,
        (std::vector<std::pair<std::string, std::string>>{
            {"grant_type", "authorization_code"},
            {"code", KVUtils::paramsFromUrlQuery(redirect.substr(redirect.find('?') + 1))["code"]},
            {"client_id", "rk-id"},
            {"client_secret", "rk-secret"},
            {"redirect_uri", kRedirect}}));
    // The state is spent: the same redirect again is refused.
    client->handleOpenURL(redirect);
    EXPECT_EQ(errors.back().reasonKey, "rkEr_state");
}

TEST_F(RunKeeper, RefusedRedirectsNeverExchangeACode) {
    for (const auto& c : RefusedRedirect::cases()) {
        SCOPED_TRACE(c.name);
        errors.clear();
        client->tryToAuthorize();
        client->handleOpenURL(c.url(kRedirect, signInPages.back()));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].code, 100);
        EXPECT_EQ(errors[0].reasonKey, std::string("rkEr_") + c.reason);
        EXPECT_NE(errors[0].localizedFailureReason(), errors[0].reasonKey);
        EXPECT_FALSE(client->isAuthorizing());
    }
    EXPECT_EQ(rk.peer().requestCount(), 0u);
    // A redirect with neither a code nor an error does nothing.
    client->handleOpenURL(kRedirect);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RunKeeper, TokenReplyWithoutTextTokenFailsSignIn) {
    for (const std::string body : {R"({"access_token": 12})", R"({"token_type": "Bearer"})",
                                   R"([])", "<html>welcome</html>"}) {
        SCOPED_TRACE(body);
        rk.peer().route("POST", "/apps/token", {PeerReply{.body = body}});
        events.clear();
        errors.clear();
        client->handleOpenURL(authorize());
        signInPages.clear();
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(events, std::vector<std::string>{"failed"});
        EXPECT_EQ(errors[0].code, 200);
        EXPECT_EQ(errors[0].reasonText, body);
        EXPECT_EQ(errors[0].descriptionKey, "rkErOp_ListCardio");
        EXPECT_FALSE(client->connected());
    }
}

TEST_F(RunKeeper, FailedRequestsGiveTheirErrorAfterTheRetryRule) {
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
         "rkEr_not allowed",
         "",
         1},
        {"403 without", {PeerReply{.status = 403, .body = "nope"}}, 403, "svcErRefused", "nope", 1},
        {"404", {PeerReply{.status = 404, .body = "gone"}}, 404, "svcErRefused", "gone", 1},
        {"500 always", {PeerReply{.status = 500, .body = "down"}}, 500, "svcErFault", "down", 5},
        {"expired token",
         {PeerReply{.status = 401, .body = "expired"}},
         401,
         "svcErSignIn",
         "expired",
         1},
        {"redirect",
         {PeerReply{.status = 302, .headers = {{"Location", rk.peer().url("/x")}}}},
         302,
         "svcErRefused",
         "",
         1},
        {"too large",
         {PeerReply::huge(KVServiceRequests::kMaxReplyBytes + 1)},
         net::HttpFailure::kReplyTooLong,
         "svcErTooLarge",
         "the reply is longer than 4194304 bytes",
         1},
        {"not JSON", {PeerReply::garbage()}, 200, "svcErUnreadable", PeerReply::garbage().body, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rk.peer().route("GET", "/user/", c.replies);
        const std::size_t before = rk.peer().requestCount();
        events.clear();
        errors.clear();
        client->getUserId();
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(events, std::vector<std::string>{"failed"});
        EXPECT_EQ(errors[0].code, c.code);
        EXPECT_EQ(errors[0].reasonKey, c.reasonKey);
        EXPECT_EQ(errors[0].reasonText, c.reasonText);
        EXPECT_EQ(errors[0].descriptionKey, "rkErOp_Account");
        EXPECT_EQ(rk.peer().requestCount() - before, c.tries);
    }
    // 503, 503, 200: success on the third try.
    rk.peer().route("GET", "/user/",
                    {PeerReply{.status = 503}, PeerReply{.status = 503}, PeerReply::json(rk.user)});
    events.clear();
    const std::size_t before = rk.peer().requestCount();
    client->getUserId();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(events, std::vector<std::string>{"userId"});
    EXPECT_EQ(rk.peer().requestCount() - before, 3u);
    EXPECT_EQ(rk.peer().requests().back().header("Accept"),
              "application/vnd.com.runkeeper.User+json");
}

TEST_F(RunKeeper, UnreachablePeersGiveTheTransportError) {
    const TestCa other("Other test CA");
    LoopbackPeer stranger(other.loopbackLeaf());
    const int closedPort = [] {
        LoopbackPeer gone;
        return gone.port();
    }();
    struct Case {
        const char* name;
        std::string api;
        int code;
    };
    const std::vector<Case> cases = {
        {"no listener", "https://127.0.0.1:" + std::to_string(closedPort), CURLE_COULDNT_CONNECT},
        {"other CA", stranger.url(), CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(rk.webUrl(), c.api, "some-token");
        events.clear();
        errors.clear();
        client->getUserId();
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(errors[0].domain, KVServiceError::kTransportDomain);
        EXPECT_EQ(errors[0].code, c.code);
    }
    EXPECT_EQ(stranger.requestCount(), 0u);
}

TEST_F(RunKeeper, ReadsTheUserAndProfileAsTheyStand) {
    connect();
    client->getUserId();
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(client->profile().userID, 4711);
    EXPECT_EQ(client->profile().uriFitnessActivities, RunKeeperPeer::kFitness);
    client->getProfile();
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(events, (std::vector<std::string>{"userId", "profile"}));
    EXPECT_EQ(client->profile().name, "Test Runner");
    EXPECT_EQ(client->profile().elite, false);
    EXPECT_EQ(rk.peer().requests().back().header("Authorization"), "Bearer " + rk.accessToken());

    // Members of the wrong kind read as missing; a reply that is no object fails.
    struct Reply {
        std::string body;
        const char* event;
        int userID;
    };
    for (const auto& r : std::vector<Reply>{{"<html>hi</html>", "failed", 4711},
                                            {"[]", "failed", 4711},
                                            {R"({"userID": "4711"})", "userId", 0}}) {
        SCOPED_TRACE(r.body);
        rk.peer().route("GET", "/user/", {PeerReply{.body = r.body}});
        events.clear();
        client->getUserId();
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(events, std::vector<std::string>{r.event});
        EXPECT_EQ(client->profile().userID, r.userID);
    }
    EXPECT_TRUE(client->profile().uriProfile.is_null());
}

TEST_F(RunKeeper, DisconnectForgetsTheTokenAtOnce) {
    connect();
    client->getUserId();
    ASSERT_TRUE(settle(1));
    const std::string token = client->accessToken();
    client->disconnect();
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(client->profile().userID, 4711);
    ASSERT_TRUE(waitFor(
        loop, [&] { return rk.accessToken().empty(); }, 10));
    EXPECT_EQ(rk.peer().requests().back().formField("access_token"), token);
    // Not connected: the de-authorisation still goes, with an empty token.
    client->disconnect();
    ASSERT_TRUE(waitFor(
        loop,
        [&] {
            return rk.peer().requests().back().form.size() == 1 &&
                   rk.peer().requests().back().formField("access_token") == "";
        },
        10));
}

TEST_F(RunKeeper, WithoutSettingsNothingIsSent) {
    fnd::Settings::shared().replace({{"runKeeperClientID", "rk-id"}});
    client = std::make_unique<KVRunKeeper>(
        http, loop, KVServiceSettings(KVServiceSettings::Feature::RunKeeper), "stored", kRedirect,
        KVRunKeeper::Presenter{[this](const std::string& url) { signInPages.push_back(url); },
                               [this](const std::string& text) { messages.push_back(text); }});
    EXPECT_FALSE(client->connected());
    client->tryToAuthorize();
    client->getUserId();
    client->disconnect();
    EXPECT_TRUE(signInPages.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("runKeeperClientSecret"), std::string::npos);
    EXPECT_EQ(messages[0].find("rk-id"), std::string::npos);
    loop.advance(1);
    EXPECT_EQ(rk.peer().requestCount(), 0u);
}

TEST(RunKeeperScheme, ComesFromTheRedirectUri) {
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop{clock};
    net::HttpClient http{loop};
    const KVServiceSettings settings(KVServiceSettings::Feature::RunKeeper);
    EXPECT_EQ(KVRunKeeper(http, loop, settings, "", kRedirect, {}).authRedirectScheme(),
              "kv2rkrk-id");
    EXPECT_EQ(KVRunKeeper(http, loop, settings, "", "kv2rk:oauth2", {}).authRedirectScheme(), "");
}

}  // namespace
}  // namespace kvtest
