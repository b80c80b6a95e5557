/*
 * Runs requests through the call and reply code against a local test server and checks what the
 * user is left with: success, an alert with an error text, or the connection alert. exchange()
 * drives one sign-in to its end: the call reports either to the finished callback, where accept()
 * judges the reply, or to the failed one, where showFailure() picks the alert. Other tests cover
 * what gets logged, a call released in mid-flight, and how requests are built and timed. Callbacks
 * arrive while the event loop runs, so a test has to run it with until() or waitFor().
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/TextFormat.h"
#include "Classes/server/KVServerCall.h"
#include "Classes/server/KVServerReply.h"
#include "Classes/server/KVServerRequests.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/net/HttpRequest.h"
#include "tests/server/ServerFrameTest.h"
#include "tests/support/web/TestCa.h"

namespace kvtest {
namespace {

// Connection is the alert for a server that could not be reached. Error covers replies that were
// refused, unreadable or too late.
enum class End { Success, Error, Connection };

class KVServerReplyTest : public ServerFrameTest {
  protected:
    struct Ended {
        End end = End::Connection;
        std::string message;
    };
    // One "freelogin" exchange through the frame: what the screen was left with.
    Ended exchange(double timeout = 5) {
        auto request = KVServerRequests::query("freelogin", {{"lgn", "anna"}, {"psw", "pw"}});
        EXPECT_NE(request, nullptr);
        if (!request) return {};
        request->timeout = timeout;
        // Alerts recorded by an earlier exchange must not count for this one.
        ctx->clearCalls();
        // Declared before the call, because the callbacks write to it and the call has to be
        // destroyed first.
        std::optional<Ended> ended;
        KVServerCall call(ctx->http());
        call.start(
            request,
            [&](const net::HttpRequest& done) {
                const bool ok = KVServerReply::accept(*ctx, done).has_value();
                ended = Ended{ok ? End::Success : End::Error, shownError().value_or("")};
            },
            [&](const net::HttpRequest& failed) {
                // showFailure() chooses between the two alerts itself, so the outcome is read from
                // the recorded calls.
                KVServerReply::showFailure(*ctx, &failed);
                ended = ctx->called("showKVConnectionError")
                            ? Ended{End::Connection, {}}
                            : Ended{End::Error, shownError().value_or("")};
            });
        EXPECT_TRUE(until([&] { return ended.has_value(); }));
        EXPECT_FALSE(call.busy());
        return ended.value_or(Ended{});
    }
};

TEST_F(KVServerReplyTest, EveryAnswerEndsInSuccessTheErrorAlertOrTheConnectionAlert) {
    struct Case {
        const char* name;
        PeerReply reply;
        End end;
        std::string message;
    };
    auto text = [](int status, std::string body, std::string type = "application/json") {
        return PeerReply{.status = status, .body = std::move(body), .contentType = std::move(type)};
    };
    // The target is on the same server, so a redirect that was followed would appear among its
    // recorded calls.
    PeerReply redirect = text(302, "");
    redirect.headers.emplace_back("Location", server.baseUrl() + "/json/redirected");
    // Without the server's words the alert says what happened.
    const auto status = [](int code) {
        return formatText(fnd::localized("srvErStatus"), {std::to_string(code)});
    };
    const std::string unreadable = fnd::localized("srvErUnreadable");
    // In these cases a reply succeeds with status 200 and a JSON object whose rc is 0, as number
    // or text, or absent. An error status outweighs the body, so rc 0 under 503 fails. For the
    // alert, the server's own em comes first, then the status or the reason the body could not be
    // used; a refusal without em leaves the text empty.
    const Case cases[] = {
        {"rc 0", text(200, R"({"rc":0})"), End::Success, ""},
        {"rc as text", text(200, R"({"rc":"0"})"), End::Success, ""},
        {"no rc", text(200, "{}"), End::Success, ""},
        {"refused", text(200, R"({"rc":2})"), End::Error, ""},
        {"refused with words", text(200, R"({"rc":2,"em":"Bad login"})"), End::Error, "Bad login"},
        {"empty body", text(200, ""), End::Error, unreadable},
        {"HTML 500", PeerReply::garbage(500), End::Error, status(500)},
        {"HTML 200", PeerReply::garbage(), End::Error, unreadable},
        {"an array", text(200, "[1]"), End::Error, unreadable},
        {"rc no number", text(200, R"({"rc":"x"})"), End::Error, ""},
        {"rc 0 under 503", text(503, R"({"rc":0})"), End::Error, status(503)},
        {"proxy's {} under 502", text(502, "{}"), End::Error, status(502)},
        {"em under 500", text(500, R"({"em":"Maintenance"})"), End::Error, "Maintenance"},
        {"redirect", redirect, End::Error, status(302)},
        {"beyond the cap", PeerReply::huge(KVServerRequests::kMaxJsonReply + 1), End::Error,
         fnd::localized("srvErTooLarge")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("freelogin", c.reply);
        const Ended ended = exchange();
        EXPECT_EQ(ended.end, c.end);
        EXPECT_EQ(ended.message, c.message);
    }
    // The redirect's target was never asked.
    for (const auto& call : server.calls()) EXPECT_NE(call.service, "redirected");
}

// The sign-in travels in the address (query form) or the body (form, multipart forms): no
// failure of any form leaves it in the log.
TEST_F(KVServerReplyTest, NoFailureLogsTheSignIn) {
    const nlohmann::json signIn = {{"lgn", "anna.login-7"}, {"psw", "pw-Zq81x"}};
    using Make = std::function<std::shared_ptr<net::HttpRequest>()>;
    // These are makers and not requests, so that each of the fifteen runs gets a request of its
    // own.
    const std::pair<const char*, Make> forms[] = {
        {"query", [&] { return KVServerRequests::query("freelogin", signIn); }},
        {"form", [&] { return KVServerRequests::form("freelogin", signIn); }},
        {"multipart", [&] { return KVServerRequests::multipart("freelogin", signIn, {}); }},
    };
    const std::pair<const char*, PeerReply> failures[] = {
        {"beyond the cap", PeerReply::huge(KVServerRequests::kMaxJsonReply + 1)},
        {"HTML 500", PeerReply::garbage(500)},
        {"refused", PeerReply::json({{"rc", 2}, {"em", "Bad login"}})},
        {"stalled", PeerReply{.stall = true}},
        {"dropped", PeerReply{.drop = true}},
    };
    for (const auto& [form, make] : forms) {
        for (const auto& [failure, reply] : failures) {
            SCOPED_TRACE(std::string(form) + ", " + failure);
            server.answer("freelogin", reply);
            auto request = make();
            ASSERT_NE(request, nullptr);
            // Lets the stalled replies run into their time-out quickly, as that is one of the
            // failures under test.
            request->timeout = 1;
            fnd::LogCapture log;
            bool ended = false;
            KVServerCall call(ctx->http());
            call.start(
                request,
                [&](const net::HttpRequest& done) {
                    KVServerReply::accept(*ctx, done);
                    ended = true;
                },
                [&](const net::HttpRequest& failed) {
                    KVServerReply::showFailure(*ctx, &failed);
                    ended = true;
                });
            ASSERT_TRUE(until([&] { return ended; }));
            for (const auto& line : log.lines()) {
                EXPECT_EQ(line.find("anna.login"), std::string::npos) << line;
                EXPECT_EQ(line.find("pw-Zq81x"), std::string::npos) << line;
                // The query form carries the sign-in encoded after "?o=", where a search for the
                // plain texts might miss it, so no address with that part may be logged.
                EXPECT_EQ(line.find("?o="), std::string::npos) << line;
            }
        }
    }
}

TEST_F(KVServerReplyTest, NoListenerAndAForeignCertificateFailTheConnectionAStallTimesOut) {
    int closedPort = 0;
    {
        // The peer is opened just to learn a free port; once it is gone, nothing listens there.
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    configure("https://127.0.0.1:" + std::to_string(closedPort));
    EXPECT_EQ(exchange().end, End::Connection);

    configure(server.baseUrl());
    // A server that takes the request and stays silent was reached, so the user gets the time-out
    // text and not the connection alert.
    server.answer("freelogin", PeerReply{.stall = true});
    const Ended stalled = exchange(1);
    EXPECT_EQ(stalled.end, End::Error);
    EXPECT_EQ(stalled.message, fnd::localized("srvErTimedOut"));

    // The impostor would answer rc 0, but its certificate comes from another authority. The
    // handshake fails first, so the request with the password is not sent and the count stays 0.
    const TestCa other("Another authority");
    LoopbackPeer impostor(other.loopbackLeaf());
    impostor.route("POST", "/json/freelogin", {PeerReply::json({{"rc", 0}})});
    configure(impostor.url());
    EXPECT_EQ(exchange().end, End::Connection);
    EXPECT_EQ(impostor.requestCount(), 0u);
}

TEST_F(KVServerReplyTest, ReleasedCallNeverCallsBack) {
    server.answer("freelogin", PeerReply{.body = R"({"rc":0})", .delay = 0.5});
    bool called = false;
    {
        // Leaving this block destroys the call while the reply is still being held back.
        KVServerCall call(ctx->http());
        auto record = [&](const net::HttpRequest&) { called = true; };
        ASSERT_TRUE(
            call.start(KVServerRequests::query("freelogin", {{"lgn", "a"}}), record, record));
        EXPECT_TRUE(call.busy());
    }
    // The server should have the request before the wait starts. The wait then runs the loop for
    // one second, twice the reply's delay, with a condition that cannot come true, so a late
    // callback would be caught.
    until([&] { return server.calls().size() == 1; });
    waitFor(
        ctx->loop(), [] { return false; }, 1);
    EXPECT_FALSE(called);
}

TEST_F(KVServerReplyTest, EachServiceHasItsFormAndTimeOut) {
    // The query form puts this object into the address and leaves the body empty, while the other
    // form puts it as JSON into a single field. Read back from there it must be equal, with signs
    // such as & and ? intact.
    const nlohmann::json object = {{"lgn", "a b"}, {"psw", "p&w=;/?"}};
    auto query = KVServerRequests::query("freelogin", object);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->method(), net::HttpMethod::Post);
    EXPECT_TRUE(query->body().empty() && query->formFields().empty());
    EXPECT_EQ(query->url().rfind(server.baseUrl() + "/json/freelogin?o=", 0), 0u);
    EXPECT_EQ(query->maxReplyBytes, KVServerRequests::kMaxJsonReply);

    auto form = KVServerRequests::form("emlinviteshare", object);
    ASSERT_EQ(form->formFields().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(form->formFields()[0].second), object);
    EXPECT_EQ(form->url(), server.baseUrl() + "/json/emlinviteshare");

    const struct {
        const char* service;
        double timeout;
    } timeouts[] = {{"freelogin", 30},
                    {"emlinviteshare", 45},
                    {"extbackup", 180},
                    {"listextbackups", 30},
                    {"getextbackup", 30}};
    for (const auto& t : timeouts) EXPECT_EQ(KVServerRequests::timeoutFor(t.service), t.timeout);

    // Without a server address no request is built, so callers must expect nullptr.
    fnd::Settings::shared().replace({});
    EXPECT_EQ(KVServerRequests::query("freelogin", object), nullptr);
    EXPECT_EQ(KVServerRequests::form("extbackup", object), nullptr);
}

}  // namespace
}  // namespace kvtest
