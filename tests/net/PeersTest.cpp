/*
 * Drives local peers of three web services with HTTP requests and checks both the answers the
 * client gets and what each peer holds afterwards. The Peers fixture owns the loop and the client;
 * a test makes its own peer and builds a request, and send() runs the loop until that request
 * ends. body() then turns the answer into JSON so that a check can read single fields. Steps
 * inside a test build on each other: a token comes before the calls that carry it, and records are
 * added before they are listed. The Unmix test needs no network.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/foundation/Settings.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/RunKeeperPeer.h"
#include "tests/support/web/UnderArmourPeer.h"
#include "tests/support/web/Unmix.h"
#include "tests/support/web/VendorServerPeer.h"

namespace kvtest {
namespace {

using net::HttpMethod;
using net::HttpRequest;
using nlohmann::json;

// Pairs each text with each key. The texts of 1 and 63 bytes, the multi-byte characters and the
// keys of 8 and 9 characters make text and key end at different points.
TEST(Unmix, UndoesMixForAnyLengthAndKey) {
    const std::vector<std::string> texts = {
        "", "a", "friend@mail.example|17|Subject|Body | with bar",
        "émoji 💪 and a tail of odd length", std::string(61, 'x') + "yz"};
    for (const std::string key : {"", "k", "09abcdef", "123abcdef"}) {
        for (const auto& text : texts) {
            SCOPED_TRACE(key + " / " + text);
            EXPECT_EQ(unmix(WsUtils::mix(text, key), key), text);
        }
    }
}

// A manual loop and a client; exchanges run to their end.
class Peers : public ::testing::Test {
  protected:
    // The settings are shared by the whole process and outlive the fixture, so they are emptied
    // here lest one test's values reach the next.
    ~Peers() override { fnd::Settings::shared().replace({}); }

    // Starts the request and turns the loop until it finishes or fails, for at most 10 s, then
    // hands the same request back so calls can be chained.
    std::shared_ptr<HttpRequest> send(std::shared_ptr<HttpRequest> r) {
        int calls = 0;
        // One counter serves both handlers, since either outcome ends the wait.
        r->onFinished = r->onFailed = [&calls](HttpRequest&) { ++calls; };
        client.start(r);
        EXPECT_TRUE(waitFor(
            loop, [&calls] { return calls > 0; }, 10));
        // The handlers hold a reference to the local counter, and the request lives on in the
        // caller, so they must go before this returns.
        r->onFinished = r->onFailed = nullptr;
        // A refusal such as 401 is still a response and passes here; the caller checks the status.
        EXPECT_TRUE(r->response());
        return r;
    }
    // With an empty token no Authorization header is sent at all.
    std::shared_ptr<HttpRequest> get(const std::string& url, const std::string& token = {}) {
        auto r = std::make_shared<HttpRequest>(HttpMethod::Get, url);
        if (!token.empty()) r->setHeader("Authorization", "Bearer " + token);
        return send(r);
    }
    // Gives a null JSON value when there is no response or its text yields no object, so a check
    // on a field fails in the test that made it.
    static json body(const std::shared_ptr<HttpRequest>& r) {
        return r->response() ? KVUtils::jsonResultDic(r->response()->text()).value_or(json())
                             : json();
    }

    // The order matters: the loop is built on the clock and the client on the loop, and
    // destruction runs the other way, so the client goes while its loop still exists.
    fnd::ManualClock clock;
    fnd::ManualRunLoop loop{clock};
    net::HttpClient client{loop};
};

TEST_F(Peers, VendorServerKeepsAccountsAndUnscramblesData) {
    VendorServerPeer server("qwerty");
    // The object travels in the URL, as the request gets no body. The password "p&w=1" would split
    // a query at its "&" and "=" if they were not escaped on the way.
    auto query = [&](const char* service, const json& object) {
        return body(send(std::make_shared<HttpRequest>(
            HttpMethod::Post,
            AppShared::urlWithString(server.baseUrl() + "/json/" + service, &object))));
    };
    EXPECT_EQ(
        query("freereg", {{"lgn", "anna"}, {"psw", "p&w=1"}, {"em", "anna@mail.example"}})["rc"],
        0);
    EXPECT_EQ(query("freelogin", {{"lgn", "anna"}, {"psw", "p&w=1"}})["rc"], 0);
    // The same login with another password must give a non-zero "rc" and a text in "em", the field
    // that holds the mail address in the freeac answer below.
    const json refused = query("freelogin", {{"lgn", "anna"}, {"psw", "other"}});
    EXPECT_NE(refused["rc"], 0);
    EXPECT_FALSE(refused["em"].get<std::string>().empty());
    EXPECT_EQ(query("freeac", {{"lgn", "anna"}, {"psw", "p&w=1"}})["em"], "anna@mail.example");

    // The invitation: the payload's length and the word make the key.
    const std::string invitation = "friend@mail.example|17|Subject|Body | with bar\nand a line";
    auto form =
        std::make_shared<HttpRequest>(HttpMethod::Post, server.baseUrl() + "/json/emlinviteshare");
    // The length is that of the payload before mixing, 57 bytes here, so the key is "57qwerty";
    // its second half is the word the server was made with.
    form->addFormField(
        "o", json{{"lgn", "anna"},
                  {"psw", "p&w=1"},
                  {"data", WsUtils::mix(invitation, std::to_string(invitation.size()) + "qwerty")}}
                 .dump());
    EXPECT_EQ(body(send(form))["rc"], 0);
    EXPECT_EQ(server.lastCall("emlinviteshare")->data, invitation);

    // Mail forwarding: the recipient's length, two digits at least, leads the field.
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the request refers to it.
    std::ofstream(dir / "log.html.gz", std::ios::binary) << "gzipped";
    const std::string mail = "ab@cd.efg17|log.html.gz|Training log";
    auto multipart =
        std::make_shared<HttpRequest>(HttpMethod::Post, server.baseUrl() + "/zmailfrwd");
    multipart->addFormField("data", "09" + WsUtils::mix(mail, "09qwerty"));
    multipart->addFilePart({"file", dir / "log.html.gz"});
    send(multipart);
    const auto forwarded = server.lastCall("/zmailfrwd");
    ASSERT_TRUE(forwarded);
    EXPECT_EQ(forwarded->data, mail);
    // A missing part gives null, so the test stops here before the next line reads through the
    // pointer.
    ASSERT_NE(forwarded->request.part("file"), nullptr);
    EXPECT_EQ(forwarded->request.part("file")->bytes, "gzipped");
}

TEST_F(Peers, RunKeeperHandsOutATokenAndPagesItsFeeds) {
    RunKeeperPeer rk("rk-id", "rk-secret");
    // A token that was never handed out is refused; this runs before any grant.
    EXPECT_EQ(get(rk.apiUrl() + "/user/", "guess")->response()->status, 401);

    auto token = std::make_shared<HttpRequest>(HttpMethod::Post, rk.webUrl() + "/apps/token");
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"grant_type", "authorization_code"},
                                                          {"code", "c0de"},
                                                          {"client_id", "rk-id"},
                                                          {"client_secret", "rk-secret"},
                                                          {"redirect_uri", "kvtrainer://rk"}})
        token->addFormField(name, value);
    // The conversion to a string throws when the field is missing, which ends the test before the
    // token is used.
    const std::string access = body(send(token))["access_token"];
    EXPECT_EQ(access, rk.accessToken());
    EXPECT_EQ(body(get(rk.apiUrl() + "/user/", access))["userID"], 4711);

    // Three activities fall in the period asked for below and the December one does not. With two
    // to a page that makes a page of 2 with a "next" link, then a page of 1 without.
    for (const char* start : {"Tue, 1 Mar 2016 07:00:00", "Wed, 2 Mar 2016 07:00:00",
                              "Thu, 3 Mar 2016 07:00:00", "Thu, 1 Dec 2016 07:00:00"})
        rk.addActivity(RunKeeperPeer::kFitness, {{"start_time", start}, {"source", "Kalvora"}});
    rk.setPageSize(2);
    const std::string period = "?noEarlierThan=2016-02-29&noLaterThan=2016-03-04";
    const json first = body(get(rk.apiUrl() + RunKeeperPeer::kFitness + period, access));
    EXPECT_EQ(first["items"].size(), 2u);
    ASSERT_TRUE(first.contains("next"));
    // The period is added to the "next" link too; the single item on this page shows that December
    // stays out.
    const json second = body(get(rk.apiUrl() + first["next"].get<std::string>() + period, access));
    ASSERT_EQ(second["items"].size(), 1u);
    EXPECT_FALSE(second.contains("next"));

    // The last item's own address serves twice: it is read first, then deleted.
    const std::string uri = second["items"][0]["uri"];
    EXPECT_EQ(body(get(rk.apiUrl() + uri, access))["start_time"], "Thu, 3 Mar 2016 07:00:00");
    auto removal = std::make_shared<HttpRequest>(HttpMethod::Delete, rk.apiUrl() + uri);
    removal->setHeader("Authorization", "Bearer " + access);
    EXPECT_EQ(send(removal)->response()->status, 204);
    auto post =
        std::make_shared<HttpRequest>(HttpMethod::Post, rk.apiUrl() + RunKeeperPeer::kStrength);
    post->setHeader("Authorization", "Bearer " + access);
    post->setBody(R"({"start_time": "Fri, 4 Mar 2016 07:00:00"})",
                  "application/vnd.com.runkeeper.NewStrengthTrainingActivity+json");
    EXPECT_EQ(send(post)->response()->status, 201);
    // Four fitness activities less the deleted one leave 3; the posted one went to the strength
    // feed.
    EXPECT_EQ(rk.activities(RunKeeperPeer::kFitness).size(), 3u);
    EXPECT_EQ(rk.activities(RunKeeperPeer::kStrength).size(), 1u);
}

TEST_F(Peers, UnderArmourGrantsRefreshesAndListsWorkoutsInPages) {
    UnderArmourPeer ua("ua-id", "ua-secret");
    // Both kinds of grant go to one address and differ only in their form fields.
    auto grant = [&](std::vector<std::pair<std::string, std::string>> fields) {
        auto r = std::make_shared<HttpRequest>(HttpMethod::Post,
                                               ua.apiUrl() + "/v7.1/oauth2/uacf/access_token/");
        r->setHeader("Api-Key", "ua-id");
        for (auto& [name, value] : fields) r->addFormField(name, value);
        return body(send(r));
    };
    const json tokens = grant({{"grant_type", "authorization_code"},
                               {"code", "c0de"},
                               {"client_id", "ua-id"},
                               {"client_secret", "ua-secret"}});
    // The token objects are const, and reading a missing key of a const JSON object is undefined,
    // so the key is asserted before it is used.
    ASSERT_TRUE(tokens.contains("refresh_token"));
    const json renewed = grant({{"grant_type", "refresh_token"},
                                {"client_id", "ua-id"},
                                {"client_secret", "ua-secret"},
                                {"refresh_token", tokens["refresh_token"]}});
    ASSERT_TRUE(renewed.contains("access_token"));
    EXPECT_NE(renewed["access_token"], tokens["access_token"]);
    EXPECT_EQ(renewed["expires_in"], ua.expiresIn);

    // Signs each call with the renewed token, not the first one, so these calls also show that the
    // refreshed token is accepted.
    auto api = [&](HttpMethod method, const std::string& path) {
        auto r = std::make_shared<HttpRequest>(method, ua.apiUrl() + path);
        r->setHeader("Api-Key", "ua-id");
        r->setHeader("Authorization", "Bearer " + renewed["access_token"].get<std::string>());
        return send(r);
    };
    EXPECT_EQ(body(api(HttpMethod::Get, "/v7.1/user/self/"))["last_initial"], "L.");
    for (const char* start :
         {"2016-03-01T07:00:00Z", "2016-03-02T07:00:00Z", "2016-03-03T07:00:00Z"})
        ua.addWorkout({{"start_datetime", start}, {"reference_key", "Kalvora1"}}, 16);
    ua.setPageSize(2);
    const json first = body(api(HttpMethod::Get,
                                "/v7.1/workout/?user=31337&started_after=2016-02-29T00:00:00"
                                "&started_before=2016-03-04T00:00:00"));
    // The total counts all 3 matches, not the 2 on this page.
    EXPECT_EQ(first["total_count"], 3);
    ASSERT_EQ(first["_embedded"]["workouts"].size(), 2u);
    // The activity type goes in as the number 16 and comes back as a string.
    EXPECT_EQ(first["_embedded"]["workouts"][0]["_links"]["activity_type"][0]["id"], "16");
    // This link is used as it stands, with no period added.
    const json second = body(api(HttpMethod::Get, first["_links"]["next"][0]["href"]));
    ASSERT_EQ(second["_embedded"]["workouts"].size(), 1u);
    EXPECT_FALSE(second["_links"].contains("next"));

    const std::string id = second["_embedded"]["workouts"][0]["_links"]["self"][0]["id"];
    EXPECT_EQ(api(HttpMethod::Delete, "/v7.1/workout/" + id + "/?user=31337")->response()->status,
              204);
    EXPECT_EQ(ua.workouts().size(), 2u);
    // Dropping the connection takes the token away, so it has to be the last call.
    EXPECT_EQ(api(HttpMethod::Delete, "/v7.1/oauth2/connection/?user_id=31337&client_id=ua-id")
                  ->response()
                  ->status,
              204);
    EXPECT_TRUE(ua.accessToken().empty());
}

}  // namespace
}  // namespace kvtest
