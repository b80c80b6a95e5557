/*
 * Drives a watch session against a simulated watch and checks what the delegate hears and what the
 * watch receives. Delegate calls arrive on the session's own queue, while scripts and timing run
 * on a manual loop, so a test calls barrier() to wait for the first and runs or advances the loop
 * for the second. Requests from the Devices panel go through a feed that checks them before it
 * applies them. The simulated watch holds the state shared by session, feed and test.
 */
#include "Platform/watch/WatchSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/watch/SimulatedWatch.h"
#include "Platform/watch/WatchFeed.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// Records what the session tells it, and on which thread.
class RecordingWatchDelegate : public watch::WatchSessionDelegate {
  public:
    void activationDidComplete(watch::WatchSession&, watch::ActivationState state,
                               const std::string&) override {
        add("activated " + std::to_string(static_cast<int>(state)));
    }
    void didBecomeInactive(watch::WatchSession&) override { add("inactive"); }
    void didDeactivate(watch::WatchSession&) override { add("deactivated"); }
    void didReceiveMessage(watch::WatchSession&, const json& message) override {
        add(message.dump());
    }
    // Chosen when the watch waits for an answer. It replies at once, and the "reply?" mark tells
    // the two kinds of message apart in the record.
    void didReceiveMessage(watch::WatchSession&, const json& message, ReplyHandler reply) override {
        add("reply? " + message.dump());
        reply({{"ok", 1}});
    }
    // Returns a copy made under the lock, since the session's queue may add to the list while the
    // test's thread reads it.
    std::vector<std::string> heard() {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    std::thread::id thread() {
        std::lock_guard lock(mutex_);
        return thread_;
    }

  private:
    // Text and thread are stored under one lock, so thread() gives the thread of the latest entry.
    void add(std::string what) {
        std::lock_guard lock(mutex_);
        heard_.push_back(std::move(what));
        thread_ = std::this_thread::get_id();
    }
    std::mutex mutex_;
    std::vector<std::string> heard_;
    std::thread::id thread_;
};

class WatchSessionTest : public ::testing::Test {
  protected:
    // The main loop is installed before the session is made, and the destructor removes it only
    // after the session is gone.
    WatchSessionTest() : clock(1000), loop(clock) {
        fnd::setMainLoop(&loop);
        session = std::make_unique<watch::WatchSession>(simulated);
        session->setDelegate(&delegate);
    }
    ~WatchSessionTest() override {
        // The session goes first; the loop then runs what is still queued while it is the main
        // loop.
        session.reset();
        loop.runUntilIdle();
        fnd::setMainLoop(nullptr);
    }
    // Activation completes on the session's queue, so the barrier waits for that before the loop
    // runs what was posted to it. On return the delegate has heard "activated 2".
    void activate() {
        session->activate();
        session->barrier();
        loop.runUntilIdle();
    }
    // Returns the error, or nullopt when the request was accepted, so ASSERT_FALSE(feed(...))
    // means success. prepare() only checks the request; the watch changes in apply(), which a
    // refused request does not reach.
    std::optional<std::string> feed(const json& request) {
        watch::WatchFeed f(simulated);
        auto answer = f.prepare(request);
        if (!answer.accepted()) return answer.error;
        answer.apply();
        loop.runUntilIdle();
        return std::nullopt;
    }

    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    watch::SimulatedWatch simulated;
    RecordingWatchDelegate delegate;
    std::unique_ptr<watch::WatchSession> session;
};

}  // namespace

// Activation completes later on the session's queue; the context reaches only a paired watch with
// the application, and what each side sent last stays readable.
TEST_F(WatchSessionTest, ContextNeedsAnActivatedSessionAndAWatchWithTheApplication) {
    std::string error;
    // The session's own state is checked before the watch's: the same call fails first for want of
    // activation, then for want of a watch with the application.
    EXPECT_FALSE(session->updateApplicationContext({{"id", 1}}, &error));
    EXPECT_EQ(error, "the session is not activated");
    activate();
    EXPECT_EQ(delegate.heard(), std::vector<std::string>{"activated 2"});
    // Shows that the delegate was called on another thread than the test's.
    EXPECT_NE(delegate.thread(), std::this_thread::get_id());
    EXPECT_FALSE(session->updateApplicationContext({{"id", 1}}, &error));
    EXPECT_EQ(error, "no watch has the application");
    EXPECT_FALSE(session->isReachable());

    ASSERT_FALSE(feed({{"action", "pair"}, {"on", true}}));
    EXPECT_TRUE(session->isPaired());
    EXPECT_TRUE(session->isWatchAppInstalled());
    EXPECT_FALSE(session->isReachable());  // in reach only when the person says so
    ASSERT_TRUE(session->updateApplicationContext({{"id", 2}, {"eld", ""}}));
    EXPECT_EQ(session->applicationContext()["id"], 2);
    ASSERT_EQ(simulated.contexts().size(), 1u);
    simulated.sendContext({{"id", 7}});
    EXPECT_EQ(session->receivedApplicationContext()["id"], 7);

    // Unpairing takes the session down: inactive, then deactivated.
    ASSERT_FALSE(feed({{"action", "pair"}, {"on", false}}));
    // Both callbacks of the unpairing come on the session's queue, so the record is complete only
    // after this.
    session->barrier();
    EXPECT_EQ(delegate.heard(),
              (std::vector<std::string>{"activated 2", "inactive", "deactivated"}));
    EXPECT_EQ(session->activationState(), watch::ActivationState::NotActivated);
}

// Messages go both ways only while the watch is in reach; the watch's arrive in order on the
// session's queue, and a reply it waits for reaches it.
TEST_F(WatchSessionTest, MessagesNeedAWatchInReach) {
    activate();
    std::vector<std::string> errors;
    // The handler need not run on the test's thread, so it takes a lock, and the test reads the
    // list after the barrier.
    std::mutex errorsMutex;
    auto onError = [&](const std::string& e) {
        std::lock_guard lock(errorsMutex);
        errors.push_back(e);
    };
    session->sendMessage({{"msg", "hrstart"}}, {}, onError);
    session->barrier();
    EXPECT_EQ(errors, std::vector<std::string>{"the watch is not reachable"});
    // The way from the watch is closed as well: send() returns false and the delegate does not
    // hear of it, as the full record below shows.
    EXPECT_FALSE(simulated.send({{"msg", "hr"}}));

    ASSERT_FALSE(feed({{"action", "pair"}, {"on", true}}));
    // Pairing alone does not bring the watch in reach, so this is a separate request.
    ASSERT_FALSE(feed({{"action", "reachable"}, {"on", true}}));
    session->sendMessage({{"msg", "hrstart"}});
    ASSERT_EQ(simulated.messages().size(), 1u);
    EXPECT_EQ(simulated.messages()[0]["msg"], "hrstart");

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(simulated.send({{"msg", "mvselect"}, {"i", i}}));
    // The second argument asks for a reply, which leads to the delegate's overload with a reply
    // handler.
    EXPECT_TRUE(simulated.send({{"msg", "resend"}}, true));
    session->barrier();
    // dump() writes an object's keys in sorted order, so "i" comes before "msg" whatever order
    // they were given in.
    EXPECT_EQ(delegate.heard(),
              (std::vector<std::string>{
                  "activated 2", R"({"i":0,"msg":"mvselect"})", R"({"i":1,"msg":"mvselect"})",
                  R"({"i":2,"msg":"mvselect"})", R"(reply? {"msg":"resend"})"}));
    ASSERT_EQ(simulated.replies().size(), 1u);
    EXPECT_EQ(simulated.replies()[0]["ok"], 1);
}

// A file reaches a watch with the application, with its size.
TEST_F(WatchSessionTest, FilesGoToAWatchWithTheApplication) {
    kvtest::TempDir dir;
    const auto path = (dir.path() / "ex12s.png").string();
    // The stream is a temporary that closes at the end of the statement, so all 300 bytes are in
    // the file before it is sent.
    std::ofstream(path) << std::string(300, 'x');
    activate();
    EXPECT_FALSE(session->transferFile(path));
    ASSERT_FALSE(feed({{"action", "pair"}, {"on", true}}));
    EXPECT_TRUE(session->transferFile(path));
    EXPECT_FALSE(session->transferFile((dir.path() / "missing.png").string()));
    // Only the middle transfer counts: the first had no watch to go to, and the last names a file
    // that does not exist.
    ASSERT_EQ(simulated.files().size(), 1u);
    EXPECT_EQ(simulated.files()[0].bytes, 300u);
}

// A script pairs a watch with the application and plays from the session's activation on the
// loop's clock: messages at their times, reach switched off and on.
TEST_F(WatchSessionTest, AScriptPlaysFromActivation) {
    // The entries are out of order on purpose for the player: the one at 2 stands before the one
    // at 1 and must still come second. The comment and the blank line are skipped. "hrstop" at 4
    // falls between reach going off at 3 and on at 5, so it is lost. The doubled backslash leaves
    // a \t for the JSON parser, which makes it a tab.
    const std::string script =
        "# a short run\n"
        "{\"at\": 2, \"msg\": \"hr\", \"d\": \"1000\\t72\"}\n"
        "\n"
        "{\"at\": 1, \"msg\": \"wkstart\", \"sesnum\": 1, \"sduid\": 4}\n"
        "{\"at\": 3, \"reachable\": false}\n"
        "{\"at\": 4, \"msg\": \"hrstop\"}\n"
        "{\"at\": 5, \"reachable\": true}\n"
        "{\"at\": 6, \"msg\": \"resend\"}\n";
    ASSERT_FALSE(feed({{"action", "load"}, {"name", "run.watch"}, {"text", script}}));
    EXPECT_TRUE(simulated.paired());
    // These ten seconds must not count: the times in the script start from the activation below.
    loop.advance(10);  // nothing plays before the session is activated
    session->barrier();
    EXPECT_TRUE(delegate.heard().empty());
    activate();
    // Seven steps of a second pass the last entry, at 6. The barrier after each lets the session
    // deliver that second's messages before reach can change in a later one.
    for (int s = 0; s < 7; ++s) {
        loop.advance(1);
        session->barrier();
    }
    EXPECT_EQ(delegate.heard(),
              (std::vector<std::string>{"activated 2", R"({"msg":"wkstart","sduid":4,"sesnum":1})",
                                        R"({"d":"1000\t72","msg":"hr"})", R"({"msg":"resend"})"}));
}

TEST_F(WatchSessionTest, FaultyScriptsAndRequestsAreRefusedWithTheirPlace) {
    const struct {
        const char* text;
        const char* error;
    } scripts[] = {
        {"{\"at\": 1, \"msg\": \"hr\"}\nnot json\n", "s: line 2: not a JSON object"},
        {"[1, 2]\n", "s: line 1: not a JSON object"},
        {"{\"msg\": \"hr\"}\n", "s: line 1: no time \"at\" in seconds (0 or more)"},
        {"{\"at\": -1, \"msg\": \"hr\"}\n", "s: line 1: no time \"at\" in seconds (0 or more)"},
        {"\n{\"at\": 1, \"msg\": 5}\n", "s: line 2: \"msg\" is not a text"},
        {"{\"at\": 1, \"reachable\": 1}\n", "s: line 1: \"reachable\" is not true or false"},
        {"{\"at\": 1, \"volume\": 3}\n",
         "s: line 1: neither a message (\"msg\") nor \"paired\" or \"reachable\""},
    };
    for (const auto& c : scripts)
        EXPECT_EQ(feed({{"action", "load"}, {"name", "s"}, {"text", c.text}}), c.error) << c.text;
    // One byte over the limit, so the size itself is refused and not the blank content.
    EXPECT_EQ(feed({{"action", "load"},
                    {"name", "s"},
                    {"text", std::string(fnd::DeviceFile::kMaxBytes + 1, ' ')}}),
              "s: the file is larger than 16 MB");
    // A line nested 100,000 levels deep, in a script or typed, is refused before it is built.
    const std::string deep = R"({"at": 1, "msg": "hr", "d": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    EXPECT_EQ(feed({{"action", "load"}, {"name", "s"}, {"text", deep}}),
              "s: line 1: nested deeper than 64 levels");
    // A typed message has no place to name, so the same deep text gets the general message error
    // here.
    EXPECT_EQ(feed({{"action", "send"}, {"text", deep}}),
              "a message is a JSON object with a \"msg\" text");
    // Loading a script pairs the watch, so an unpaired watch shows that no faulty script took
    // effect, not even the one whose first line was good.
    EXPECT_FALSE(simulated.paired());  // nothing was played
    EXPECT_EQ(feed({{"action", "send"}, {"text", "{\"i\": 1}"}}),
              "a message is a JSON object with a \"msg\" text");
    EXPECT_EQ(feed({{"action", "pair"}}), "\"on\" is true or false");
    EXPECT_EQ(feed({{"action", "shake"}}), "unknown watch action \"shake\"");
}

// The Devices panel shows the watch's state with its buttons and a field for a typed message.
TEST_F(WatchSessionTest, ThePanelOffersPairingReachAndATypedMessage) {
    // A second feed beside those that feed() makes; they agree because the state lies in the
    // simulated watch.
    watch::WatchFeed f(simulated);
    json shown = f.describe();
    EXPECT_EQ(shown["items"][0]["text"], "no watch paired");
    EXPECT_EQ(shown["input"]["action"], "send");
    EXPECT_EQ(shown["buttons"][0]["request"], (json{{"action", "pair"}, {"on", true}}));
    activate();
    ASSERT_FALSE(feed({{"action", "pair"}, {"on", true}}));
    ASSERT_FALSE(feed({{"action", "reachable"}, {"on", true}}));
    session->sendMessage({{"msg", "hrstart"}});
    ASSERT_FALSE(feed({{"action", "send"}, {"text", "{\"msg\": \"resend\"}"}}));
    session->barrier();
    EXPECT_EQ(delegate.heard().back(), R"({"msg":"resend"})");
    // A description is a snapshot, so it is taken again after the changes. The first item now
    // gives the state and the second the message the watch received.
    shown = f.describe();
    EXPECT_EQ(shown["items"][0]["text"], "paired, in reach");
    EXPECT_EQ(shown["items"][1]["text"], R"(message {"msg":"hrstart"})");
}
