#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/services/KVServiceError.h"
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

}  // namespace
}  // namespace kvtest
