/*
 * Checks what the HTTP client promises its callers: how a request ends, what cancelling silences,
 * which files stay on disk and what reaches the log. Exchanges run on a worker thread that posts
 * outcomes to a run loop, and the handlers run when the test runs that loop. Most tests use the
 * fixture's client and loop and wait for a handler to be called. Those about the gap between a
 * posted outcome and its handler build their own client on a CountingLoop, which shows that gap
 * and can stretch it.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <curl/curl.h>

#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/RunLoop.h"
#include "tests/net/NetTest.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

using net::HttpMethod;
using net::HttpRequest;

class HttpClient : public NetTest {};

// Starts every request at once and runs the loop until each has ended.
void runAll(NetTest& test, net::HttpClient& client, fnd::ManualRunLoop& loop,
            const std::vector<std::shared_ptr<HttpRequest>>& requests, double seconds) {
    int ended = 0;
    for (const auto& r : requests) {
        // Both handlers count, so a request is done whichever way it ends. They replace handlers
        // the caller had set.
        r->onFinished = [&ended](HttpRequest&) { ++ended; };
        r->onFailed = [&ended](HttpRequest&) { ++ended; };
        client.start(r);
    }
    const int count = static_cast<int>(requests.size());
    // A timeout here leaves this helper but not the calling test, which goes on to its own checks.
    ASSERT_TRUE(waitFor(
        loop, [&] { return ended == count; }, seconds));
    // The handlers refer to the local counter, so they are taken off before it goes out of scope.
    for (const auto& r : requests) r->onFinished = r->onFailed = nullptr;
}

TEST_F(HttpClient, AnyStatusFinishesAndRedirectsAreNotFollowed) {
    struct Case {
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {200, R"({"rc":0})"}, {204, ""}, {302, "moved"}, {404, "no such page"}, {500, "<html>"}};
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) {
        PeerReply reply{c.status, c.body, "text/plain", {{"X-Case", std::to_string(c.status)}}};
        // Without a target there would be nothing to follow, and the 302 case would prove little.
        if (c.status == 302) reply.headers.emplace_back("Location", "/elsewhere");
        peer.route("GET", "/s" + std::to_string(c.status), {reply});
        requests.push_back(request(HttpMethod::Get, "/s" + std::to_string(c.status)));
    }
    runAll(*this, client, loop, requests, 10);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].status);
        ASSERT_TRUE(requests[i]->response());
        // Even 404 and 500 are responses, not failures: judging the status is left to the caller.
        EXPECT_FALSE(requests[i]->failure());
        EXPECT_EQ(requests[i]->response()->status, cases[i].status);
        EXPECT_EQ(requests[i]->response()->text(), cases[i].body);
        // The name was sent as "X-Case" and is asked for in lower case, so the lookup must ignore
        // case.
        EXPECT_EQ(requests[i]->response()->header("x-case"), std::to_string(cases[i].status));
    }
    for (const auto& received : peer.requests()) EXPECT_NE(received.path, "/elsewhere");
}

TEST_F(HttpClient, NoResponseIsAFailureWithATransportCode) {
    int closedPort = 0;
    {
        // The peer lives just long enough to be given a port; once it is gone, a connection to
        // that port is refused.
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    peer.route("GET", "/drop", {PeerReply{.drop = true}});
    auto refused = std::make_shared<HttpRequest>(
        HttpMethod::Get, "https://127.0.0.1:" + std::to_string(closedPort) + "/x");
    auto dropped = request(HttpMethod::Get, "/drop");
    runAll(*this, client, loop, {refused, dropped}, 10);
    for (const auto& r : {refused, dropped}) {
        ASSERT_TRUE(r->failure());
        EXPECT_FALSE(r->response());
        EXPECT_NE(r->failure()->code, 0);
        EXPECT_FALSE(r->failure()->message.empty());
    }
    // Just the refused connection has its exact code checked; for the dropped one any nonzero code
    // will do.
    EXPECT_EQ(refused->failure()->code, CURLE_COULDNT_CONNECT);
}

TEST_F(HttpClient, TimeOutBoundsSilenceNotTheWholeExchange) {
    peer.route("GET", "/stall", {PeerReply{.stall = true}});
    const std::string body(4000, 'k');
    // The whole body takes three times the timeout set below, but arrives bit by bit. A limit on
    // the total time would cut it off; a limit on silence must not.
    peer.route("GET", "/steady", {PeerReply{.body = body, .spreadOver = 3}});
    auto stalled = request(HttpMethod::Get, "/stall");
    auto steady = request(HttpMethod::Get, "/steady");
    stalled->timeout = steady->timeout = 1;

    const auto start = std::chrono::steady_clock::now();
    // Negative means not failed yet, which is what the wait below tests for.
    double stalledAfter = -1;
    stalled->onFailed = [&](HttpRequest&) {
        stalledAfter =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    int steadyCalls = 0;
    steady->onFinished = steady->onFailed = [&](HttpRequest&) { ++steadyCalls; };
    client.start(stalled);
    client.start(steady);
    ASSERT_TRUE(waitFor(
        loop, [&] { return stalledAfter >= 0 && steadyCalls > 0; }, 8));

    EXPECT_EQ(stalled->failure()->code, CURLE_OPERATION_TIMEDOUT);
    // The lower bound shows that the timeout isn't cut short; the upper one leaves slack for a
    // busy machine.
    EXPECT_GE(stalledAfter, 1.0);
    EXPECT_LT(stalledAfter, 3.0);
    // The message is read just when the assertion fails, that is, when there is no response to
    // look at.
    ASSERT_TRUE(steady->response()) << steady->failure()->message;
    EXPECT_EQ(steady->response()->body, body);
}

// A loop that counts the work posted to it, to know when an outcome is on its way. It may hold
// the thread that posts a given piece of work (the worker, in the middle of an exchange) until
// the test lets it go, or 10 s passed.
class CountingLoop final : public fnd::RunLoop {
  public:
    explicit CountingLoop(const fnd::Clock& clock, int holdAt = 0)
        : RunLoop(clock), holdAt_(holdAt) {}
    using RunLoop::runPosted;
    // Atomic because the posting thread raises it while the test thread polls it.
    std::atomic<int> posts{0};

    void release() {
        {
            // The flag changes under the mutex, so the change can't slip in between the waiter's
            // check and its going to sleep. The notification follows after unlocking.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        releasedChanged_.notify_all();
    }

  protected:
    void wake() override {
        // The increment gives each call its own number, so at most one post is held: with holdAt_
        // = 1 the first call goes on to wait and the second, at 2, returns. The count goes up
        // before the wait, so waitForPosts sees a post whose thread is still held.
        if (++posts != holdAt_) return;
        std::unique_lock lock(mutex_);
        // The predicate covers a release that came before the wait as well as spurious wake-ups.
        releasedChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
    }

  private:
    // The post, counted from 1, whose thread is held; 0: none.
    const int holdAt_;
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
};

// Polls the counter without running the loop, so the outcomes counted are still waiting when this
// returns true. Gives up with false after 10 s.
bool waitForPosts(const CountingLoop& loop, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loop.posts < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(HttpClient, CancelledRequestNeverCallsBack) {
    peer.route("GET", "/slow", {PeerReply{.body = "late", .delay = 0.2}});
    // The longer delay puts this reply after the moment when the cancelled one was due, so a stray
    // callback would have had time to arrive.
    peer.route("GET", "/later", {PeerReply{.body = "later", .delay = 0.5}});
    int cancelledCalls = 0;
    auto cancelled = request(HttpMethod::Get, "/slow");
    cancelled->onFinished = cancelled->onFailed = [&](HttpRequest&) { ++cancelledCalls; };
    client.start(cancelled);
    cancelled->cancel();
    // A request answered after the cancelled one would have been.
    EXPECT_EQ(run(request(HttpMethod::Get, "/later")), 1);
    // Runs whatever is still posted, so that a late callback would be counted before the check.
    loop.runUntilIdle();
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_TRUE(cancelled->isCancelled());
    // Cancelling is final: the client refuses to start the same request again.
    EXPECT_FALSE(client.start(cancelled));
}

TEST_F(HttpClient, CancelAfterTheReplyArrivedStillSilencesIt) {
    CountingLoop counting(clock);
    // Declared after the loop and therefore destroyed before it, so the client doesn't outlive the
    // loop it posts to.
    net::HttpClient own(counting);
    auto r = request(HttpMethod::Get, "/any");
    int calls = 0;
    r->onFinished = r->onFailed = [&](HttpRequest&) { ++calls; };
    own.start(r);
    // The outcome is now posted but not yet run, which is exactly the moment the cancel has to
    // cover.
    ASSERT_TRUE(waitForPosts(counting, 1));
    r->cancel();
    // Runs the outcome posted before the cancel; the request must drop it at this point.
    counting.runPosted();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClient, CancelWhileTheReplyFileIsWrittenLeavesNoFile) {
    TempDir dir;
    peer.route("GET", "/file", {PeerReply{.body = "gzipped", .contentType = "application/gzip"}});
    // The first post is the download's progress reaching 1: the worker is held after writing
    // the whole body and before the reply file is put in place.
    CountingLoop held(clock, 1);
    net::HttpClient own(held);
    auto r = request(HttpMethod::Get, "/file");
    r->replyFile = dir / "reply.gz";
    int calls = 0;
    r->onFinished = r->onFailed = [&](HttpRequest&) { ++calls; };
    // The handler does nothing, but with it the client has progress to post, and that post is
    // where the worker is held.
    r->onDownloadProgress = [](double) {};
    own.start(r);
    ASSERT_TRUE(waitForPosts(held, 1));

    r->cancel();
    // The worker is still held here, so cancel itself must have removed the partly written file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    held.release();
    // The worker is through with the cancelled exchange once it answered one started after it.
    auto after = request(HttpMethod::Get, "/after");
    int afterCalls = 0;
    after->onFinished = after->onFailed = [&](HttpRequest&) { ++afterCalls; };
    own.start(after);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This loop is run by hand, in short steps, because the worker posts the second outcome at a
    // time the test can't know.
    while (afterCalls == 0 && std::chrono::steady_clock::now() < deadline) {
        held.runPosted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(afterCalls, 1);
    EXPECT_EQ(calls, 0);
    // Checked again because the worker has since resumed: it must not put the file in place for a
    // cancelled request.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(HttpClient, HandlerMayCancelAnotherRequestWhoseReplyIsOnItsWay) {
    CountingLoop counting(clock);
    net::HttpClient own(counting);
    auto first = request(HttpMethod::Get, "/a");
    auto second = request(HttpMethod::Get, "/b");
    int calls = 0;
    // Whichever ends first cancels the other.
    first->onFinished = [&](HttpRequest&) { ++calls, second->cancel(); };
    second->onFinished = [&](HttpRequest&) { ++calls, first->cancel(); };
    own.start(first);
    own.start(second);
    // Both outcomes must be waiting before either runs; otherwise the cancel might meet an
    // exchange still under way, which is a different case.
    ASSERT_TRUE(waitForPosts(counting, 2));
    counting.runPosted();
    EXPECT_EQ(calls, 1);
    // Exactly one of the two was cancelled; which one depends on the order of the replies.
    EXPECT_TRUE(first->isCancelled() != second->isCancelled());
}

TEST_F(HttpClient, ReplyGoesIntoAFileAndProgressEndsAtOne) {
    TempDir dir;
    std::string body(1024 * 1024, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31);
    peer.route("POST", "/file", {PeerReply{.body = body, .contentType = "application/gzip"}});
    auto r = request(HttpMethod::Post, "/file");
    // A sizeable body gives the upload progress something to report as well.
    r->setBody(std::string(512 * 1024, 'u'), "application/octet-stream");
    r->replyFile = dir / "reply.gz";
    std::vector<double> up, down;
    r->onUploadProgress = [&](double f) { up.push_back(f); };
    r->onDownloadProgress = [&](double f) { down.push_back(f); };
    ASSERT_EQ(run(r), 1);
    ASSERT_TRUE(r->response());
    // With a reply file set, the bytes go to disk and the response carries no copy of them.
    EXPECT_TRUE(r->response()->body.empty());
    std::ifstream in(dir / "reply.gz", std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_TRUE(written.str() == body);
    // The temporary name used during the download must be gone once the reply has its final name.
    EXPECT_FALSE(std::filesystem::exists(dir / "reply.gz.part"));
    for (const auto* values : {&up, &down}) {
        ASSERT_FALSE(values->empty());
        // Progress may repeat a value but must not go back, and it has to end at exactly 1.
        EXPECT_TRUE(std::is_sorted(values->begin(), values->end()));
        EXPECT_EQ(values->back(), 1.0);
    }
}

TEST_F(HttpClient, FailedReplyLeavesNoFile) {
    TempDir dir;
    peer.route("GET", "/drop", {PeerReply{.drop = true}});
    auto r = request(HttpMethod::Get, "/drop");
    r->replyFile = dir / "reply.gz";
    ASSERT_EQ(run(r), 1);
    EXPECT_TRUE(r->failure());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A download the disk has no room for fails, keeps no piece of the reply and says why.
TEST_F(HttpClient, ReplyFileWithoutRoomFailsKeepsNothingAndIsToldAsSuch) {
    TempDir dir;
    peer.route("GET", "/big", {PeerReply{.body = std::string(64 * 1024, 'x')}});
    auto r = request(HttpMethod::Get, "/big");
    r->replyFile = dir / "reply";
    // Work meant for the main loop now lands in the test's loop, where runUntilIdle can run it. It
    // is unset again below, before the loop goes away.
    fnd::setMainLoop(&loop);
    std::vector<std::string> full;
    const auto token = fnd::NotificationCenter::defaultCenter().observe(
        fnd::DiskRoom::kFullNotification, nullptr, &full,
        [&](const auto& n) { full.push_back(n.userInfo.at("file")); });
    {
        // The limit covers this block alone. The 65,536-byte reply is far above 1000, so writing
        // it has to fail.
        const fnd::DiskRoom::Limit limit(1000);
        ASSERT_EQ(run(r), 1);
    }
    // Pending work runs while the observer is still registered; once removed, it would miss a
    // notification delivered late.
    loop.runUntilIdle();
    fnd::NotificationCenter::defaultCenter().remove(token);
    fnd::setMainLoop(nullptr);
    EXPECT_TRUE(r->failure());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // One notification is expected, and it names the file the caller asked for rather than a
    // temporary one.
    EXPECT_EQ(full, std::vector<std::string>{(dir / "reply").string()});
}

TEST_F(HttpClient, ReplyBeyondItsCapFailsAndKeepsNothing) {
    TempDir dir;
    const std::string body(64 * 1024, 'x');
    peer.route("GET", "/big", {PeerReply{.body = body, .contentType = "text/plain"}});
    struct Case {
        std::size_t cap;
        bool toFile;
        bool fails;
    };
    // The cap is inclusive: 65,536 bytes pass a cap of 65,536 and fail one of 65,535. The third
    // case fails while writing to a file, which must then be gone too.
    for (const Case c : {Case{body.size(), false, false}, Case{body.size() - 1, false, true},
                         Case{1000, true, true}}) {
        SCOPED_TRACE(c.cap);
        auto r = request(HttpMethod::Get, "/big");
        r->maxReplyBytes = c.cap;
        if (c.toFile) r->replyFile = dir / "reply";
        ASSERT_EQ(run(r), 1);
        EXPECT_EQ(r->failure().has_value(), c.fails);
        EXPECT_EQ(r->response().has_value(), !c.fails);
        // The wording tells this failure from a transport error.
        if (c.fails) EXPECT_NE(r->failure()->message.find("longer"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(HttpClient, LogHoldsMethodHostAndPathOnly) {
    fnd::LogCapture log;
    peer.route("POST", "/json/freelogin", {PeerReply{.drop = true}});
    // Each private value planted here, in the query, the header, the form field and the second
    // request's query, contains "secret", so a single search finds a leak from any of them.
    auto r = request(HttpMethod::Post, "/json/freelogin?o=%7B%22psw%22%3A%22pw-secret%22%7D");
    r->setHeader("Authorization", "Bearer token-secret");
    r->addFormField("o", "body-secret");
    // A plain http address is refused by the client, so the log line for that path is covered as
    // well.
    auto plain =
        std::make_shared<HttpRequest>(HttpMethod::Get, "http://127.0.0.1:1/x?o=query-secret");
    runAll(*this, client, loop, {r, plain}, 10);
    // The host is logged without its port, directly followed by the path.
    EXPECT_TRUE(log.contains("POST 127.0.0.1/json/freelogin"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("?"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kvtest
