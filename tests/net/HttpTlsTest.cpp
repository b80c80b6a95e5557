/*
 * Connects to loopback peers that differ in certificate and scheme, and expects an answer from
 * just one kind: an https peer whose certificate comes from the shared test CA and fits the
 * address called. Each case has a clock, loop, peer and client of its own, so no connection is
 * carried over from one to the next. The other cases must fail with the right code before the peer
 * sees a request.
 */
#include <curl/curl.h>

#include "tests/net/NetTest.h"
#include "tests/support/web/TestCa.h"

namespace kvtest {
namespace {

using net::HttpMethod;
using net::HttpRequest;

// The peers a client meets, and what it must make of them.
TEST(HttpTls, OnlyVerifiedHttpsPeersAnswer) {
    // Its certificates fit the loopback address too, so what sets them apart is the issuer.
    const TestCa other("Other test CA");
    struct Case {
        const char* name;
        TestCa::Leaf leaf;
        const char* scheme;
        int failure;  // 0: the exchange succeeds
    };
    // Each failing case has a single fault. "other host", for example, has the right issuer, but
    // its certificate names kvtrainer.example while the client calls 127.0.0.1.
    const std::vector<Case> cases = {
        {"test CA", TestCa::shared().loopbackLeaf(), "https", 0},
        {"unknown CA", other.loopbackLeaf(), "https", CURLE_PEER_FAILED_VERIFICATION},
        {"other host", TestCa::shared().issue({"kvtrainer.example"}), "https",
         CURLE_PEER_FAILED_VERIFICATION},
        {"plain http", TestCa::shared().loopbackLeaf(), "http", net::HttpFailure::kNotHttps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::ManualClock clock;
        fnd::ManualRunLoop loop(clock);
        LoopbackPeer peer(c.leaf);
        peer.route("GET", "/", {PeerReply{.body = "{}"}});
        net::HttpClient client(loop);
        const std::string url =
            std::string(c.scheme) + "://127.0.0.1:" + std::to_string(peer.port()) + "/";
        auto r = std::make_shared<HttpRequest>(HttpMethod::Get, url);
        int calls = 0;
        // One counter for both ends: the wait stops on either, and the checks below tell them
        // apart.
        r->onFinished = r->onFailed = [&calls](HttpRequest&) { ++calls; };
        client.start(r);
        ASSERT_TRUE(waitFor(
            loop, [&calls] { return calls > 0; }, 10));
        if (c.failure == 0) {
            ASSERT_TRUE(r->response());
            EXPECT_EQ(r->response()->status, 200);
            continue;
        }
        ASSERT_TRUE(r->failure());
        EXPECT_EQ(r->failure()->code, c.failure) << r->failure()->message;
        // No request reaches the peer; a refused certificate is named as such.
        EXPECT_EQ(peer.requestCount(), 0u);
        if (c.failure == CURLE_PEER_FAILED_VERIFICATION) {
            EXPECT_NE(r->failure()->message.find("certificate"), std::string::npos)
                << r->failure()->message;
        }
    }
}

}  // namespace
}  // namespace kvtest
