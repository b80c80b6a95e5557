/*
 * Checks that the request queue keeps to its limit, reports how requests end and tells when it has
 * run empty. The fixture's handlers note the tag of each finished or failed request and, whenever
 * the queue empties, how many had ended by then. Most tests add requests, run the loop until the
 * first emptying is noted and compare these records. A second entry there would mean that the
 * queue called itself empty too early.
 */
#include "Platform/net/HttpQueue.h"
#include "tests/net/NetTest.h"

namespace kvtest {
namespace {

using net::HttpMethod;
using net::HttpQueue;
using net::HttpRequest;

class HttpQueueTest : public NetTest {
  protected:
    HttpQueueTest() {
        queue.onRequestFinished = [this](HttpRequest& r) { finished.push_back(r.tag); };
        queue.onRequestFailed = [this](HttpRequest& r) { failed.push_back(r.tag); };
        queue.onEmpty = [this] { emptyAfter.push_back(finished.size() + failed.size()); };
    }

    std::shared_ptr<HttpRequest> tagged(const std::string& path, int tag) {
        auto made = request(HttpMethod::Get, path);
        made->tag = tag;
        return made;
    }

    HttpQueue queue{client, 2};
    std::vector<int> finished;
    std::vector<int> failed;
    // How many requests had ended each time the queue ran empty.
    std::vector<std::size_t> emptyAfter;
};

TEST_F(HttpQueueTest, RunsAtMostItsLimitAtATimeAndEmptiesOnce) {
    peer.route("GET", "/slow", {PeerReply{.body = "{}", .delay = 0.15}});
    for (int tag = 1; tag <= 5; ++tag) queue.add(tagged("/slow", tag));
    // Adding starts requests at once up to the limit of 2, so with five added three wait, even
    // before the loop has run.
    EXPECT_EQ(queue.runningCount(), 2u);
    EXPECT_EQ(queue.waitingCount(), 3u);
    ASSERT_TRUE(waitFor(
        loop, [this] { return !emptyAfter.empty(); }, 10));
    // The peer's own count confirms the limit: two exchanges did overlap, and never three.
    EXPECT_EQ(peer.maxOpen(), 2);
    EXPECT_EQ(finished.size(), 5u);
    EXPECT_EQ(emptyAfter, std::vector<std::size_t>{5});
    EXPECT_TRUE(queue.isEmpty());
}

TEST_F(HttpQueueTest, OneFailureLeavesTheOthersRunning) {
    peer.route("GET", "/ok", {PeerReply{.body = "{}"}});
    peer.route("GET", "/drop", {PeerReply{.drop = true}});
    queue.add(tagged("/ok", 1));
    queue.add(tagged("/drop", 2));
    queue.add(tagged("/ok", 3));
    queue.add(tagged("/ok", 4));
    ASSERT_TRUE(waitFor(
        loop, [this] { return !emptyAfter.empty(); }, 10));
    EXPECT_EQ(failed, std::vector<int>{2});
    // Requests run side by side and may finish in either order, so the tags are sorted before
    // comparing.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<int>{1, 3, 4}));
    // Three finished and one failed: a failure counts as an end and doesn't hold up the emptying.
    EXPECT_EQ(emptyAfter, std::vector<std::size_t>{4});
}

TEST_F(HttpQueueTest, RepeatAddedFromAHandlerRunsBeforeTheQueueEmpties) {
    // The replies are used in turn: the first request gets the 503, its repeat the 200.
    peer.route("GET", "/busy", {PeerReply{.status = 503}, PeerReply{.body = "{}"}});
    auto first = tagged("/busy", 7);
    int ownCalls = 0;
    first->onFinished = [&](HttpRequest&) { ++ownCalls; };
    // This takes the place of the fixture's handler, so it has to record the tag itself.
    queue.onRequestFinished = [&](HttpRequest& r) {
        finished.push_back(r.tag);
        if (r.response()->status == 503) queue.add(r.copyForRepeat());
    };
    queue.add(first);
    ASSERT_TRUE(waitFor(
        loop, [this] { return !emptyAfter.empty(); }, 10));
    // The repeat's tag is one higher than that of the request it was copied from: 7 becomes 8.
    EXPECT_EQ(finished, (std::vector<int>{7, 8}));
    // One emptying, after both: the repeat joined from inside the handler, before the queue looked
    // whether anything was left.
    EXPECT_EQ(emptyAfter, std::vector<std::size_t>{2});
    // The repeat carries the request's own handler too.
    EXPECT_EQ(ownCalls, 2);
    EXPECT_EQ(peer.requestCount(), 2u);
}

TEST_F(HttpQueueTest, CancelAllSilencesRunningAndWaitingRequests) {
    peer.route("GET", "/slow", {PeerReply{.body = "{}", .delay = 0.2}});
    // Answered later than the cancelled requests would have been, which gives a stray callback
    // time to show.
    peer.route("GET", "/later", {PeerReply{.body = "{}", .delay = 0.4}});
    for (int tag = 1; tag <= 3; ++tag) queue.add(tagged("/slow", tag));
    queue.cancelAll();
    EXPECT_TRUE(queue.isEmpty());
    // A request answered after the cancelled ones would have been.
    EXPECT_EQ(run(request(HttpMethod::Get, "/later")), 1);
    loop.runUntilIdle();
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(failed.empty());
    // Being emptied by cancelAll doesn't count as running empty, so onEmpty stays silent.
    EXPECT_TRUE(emptyAfter.empty());
}

}  // namespace
}  // namespace kvtest
