#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/services/KVServiceError.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/net/NetTest.h"

namespace kvtest {
namespace {

class ServiceError : public NetTest {};

TEST_F(ServiceError, NoReplySaysWhetherThePeerWasSilentOrOutOfReach) {
    const int closedPort = [] {
        LoopbackPeer gone;
        return gone.port();
    }();
    peer.route("GET", "/stall", {PeerReply::stalled()});
    struct Case {
        const char* name;
        std::string url;
        const char* reasonKey;
    };
    const std::vector<Case> cases = {
        {"stalled", peer.url("/stall"), "svcErTimedOut"},
        {"no listener", "https://127.0.0.1:" + std::to_string(closedPort) + "/x",
         "svcErUnreachable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Get, c.url);
        request->timeout = 1;
        ASSERT_EQ(run(request), 1);
        const auto error = KVServiceError::ofFailedRequest("RunKeeperErrorDomain", "d", *request);
        EXPECT_EQ(error.domain, KVServiceError::kTransportDomain);
        EXPECT_EQ(error.reasonKey, c.reasonKey);
    }
}

// Tokens and secrets travel in an address's query and user part too; no failure, with a reply
// or without, logs them.
TEST_F(ServiceError, NoFailureLogsTheSecretsOfTheAddress) {
    const int closedPort = [] {
        LoopbackPeer gone;
        return gone.port();
    }();
    peer.route("GET", "/fault", {PeerReply::garbage(500)});
    peer.route("GET", "/unreadable", {PeerReply::garbage()});
    peer.route("GET", "/stall", {PeerReply::stalled()});
    const std::string secrets = "?access_token=tok-81Qz&client_secret=sec-44Wv#frag-19Kp";
    const std::string withUser = "https://user-5Tb:pw-7Nc@127.0.0.1:";
    const std::string addresses[] = {
        peer.url("/fault") + secrets,
        peer.url("/unreadable") + secrets,
        peer.url("/stall") + secrets,
        withUser + std::to_string(peer.port()) + "/fault" + secrets,
        "https://127.0.0.1:" + std::to_string(closedPort) + "/x" + secrets,
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        fnd::LogCapture log;
        auto request = std::make_shared<net::HttpRequest>(net::HttpMethod::Get, address);
        request->timeout = 1;
        ASSERT_EQ(run(request), 1);
        KVServiceError::ofFailedRequest("RunKeeperErrorDomain", "d", *request);
        EXPECT_FALSE(log.lines().empty());
        for (const auto& line : log.lines())
            for (const char* secret : {"tok-81Qz", "sec-44Wv", "frag-19Kp", "user-5Tb", "pw-7Nc"})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kvtest
