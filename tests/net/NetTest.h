#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/net/HttpClient.h"
#include "Platform/net/HttpRequest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/LoopbackPeer.h"

namespace kvtest {

// A manual loop, one loopback peer and a client whose outcomes arrive on that loop. The client
// goes first, then the peer.
class NetTest : public ::testing::Test {
  protected:
    // A request to the peer with a time-out of 5 s.
    std::shared_ptr<net::HttpRequest> request(net::HttpMethod method, const std::string& path) {
        auto made = std::make_shared<net::HttpRequest>(method, peer.url(path));
        made->timeout = 5;
        return made;
    }

    // Starts the request and runs the loop until one of its handlers ran (at most `seconds`);
    // returns how many ran.
    int run(const std::shared_ptr<net::HttpRequest>& started, double seconds = 10) {
        int calls = 0;
        started->onFinished = [&calls](net::HttpRequest&) { ++calls; };
        started->onFailed = [&calls](net::HttpRequest&) { ++calls; };
        EXPECT_TRUE(client.start(started));
        EXPECT_TRUE(waitFor(
            loop, [&calls] { return calls > 0; }, seconds));
        started->onFinished = nullptr;
        started->onFailed = nullptr;
        return calls;
    }

    fnd::ManualClock clock;
    fnd::ManualRunLoop loop{clock};
    LoopbackPeer peer;
    net::HttpClient client{loop};
};

}  // namespace kvtest
