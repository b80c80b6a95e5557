/*
 * Runs the real watch link against a simulated watch, a recording host and a hand-driven clock and
 * main loop. Incoming work passes through the session's queue and then the main loop, so a test
 * settles both before looking at results. The cases cover when a context goes out, how messages
 * are applied or answered with a resend, and what happens before activation or out of reach.
 */
#include "Classes/sensors/KVWatchLink.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/sensors/KVWatchLinkHost.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/watch/SimulatedWatch.h"

namespace {

using nlohmann::json;

// The application as the link sees it: the texts it is given and the decisions it carries out.
class WatchLinkHostRecord : public KVWatchLinkHost {
  public:
    KVWatchContext::Texts watchContextTexts() override { return texts; }
    KVWatchMessages::Top watchTop() override { return top; }
    // Notes the message name and the action's number, so "mvselect 3" depends on the numeric
    // values of the Action enum; renumbering it changes the expected texts.
    void watchApply(const KVWatchMessages::Decision& decision, const json& message) override {
        applied.push_back(message.value("msg", std::string()) + " " +
                          std::to_string(static_cast<int>(decision.action)));
    }

    KVWatchContext::Texts texts{"", "{}", "[]", "t|"};
    KVWatchMessages::Top top;
    std::vector<std::string> applied;
};

class KVWatchLinkTest : public ::testing::Test {
  protected:
    KVWatchLinkTest() : clock(1000), loop(clock) { fnd::setMainLoop(&loop); }
    ~KVWatchLinkTest() override {
        // The link goes first, while its loop is still installed. Whatever it left queued then
        // runs before the global pointer is cleared, because the loop dies with this fixture.
        link.reset();
        loop.runUntilIdle();
        fnd::setMainLoop(nullptr);
    }
    void pairInReach() {
        watch.setPaired(true);
        watch.setReachable(true);
    }
    void makeLink() {
        link = std::make_unique<KVWatchLink>(watch, host);
        settle();
    }
    // The session's queue, then the main loop.
    void settle() {
        // The barrier comes first, because work on the session's queue can post to the main loop;
        // in the other order that work would still be waiting.
        link->session().barrier();
        loop.runUntilIdle();
    }
    std::vector<long long> contextIds() {
        std::vector<long long> ids;
        for (const auto& c : watch.contexts()) ids.push_back(c["id"].get<long long>());
        return ids;
    }

    fnd::ManualClock clock;
    fnd::ManualRunLoop loop;
    watch::SimulatedWatch watch;
    WatchLinkHostRecord host;
    std::unique_ptr<KVWatchLink> link;
};

}  // namespace

TEST_F(KVWatchLinkTest, TheContextGoesOnlyWhenChangedAndFollowsTheWatchsNumbers) {
    makeLink();
    EXPECT_FALSE(link->active());  // no watch yet
    EXPECT_FALSE(link->sendAppContext());
    pairInReach();
    ASSERT_TRUE(link->active());
    EXPECT_TRUE(link->sendAppContext());
    EXPECT_FALSE(link->sendAppContext());  // nothing changed
    host.texts.eld = "{\"i\":3}";
    EXPECT_FALSE(link->sendAppContext({{"auto", 1}}));
    // The watch's id 7 is ahead of the phone's 1, so the next context is numbered 8.
    watch.sendContext({{"id", 7}});
    EXPECT_TRUE(link->sendAppContext());
    EXPECT_EQ(contextIds(), (std::vector<long long>{1, 8}));
    // A context the session refuses answers false: the watch lost its application.
    watch.setPaired(false);
    // The text is changed so that the false below comes from the refusal and not from having
    // nothing new to send.
    host.texts.eld = "{\"i\":4}";
    EXPECT_FALSE(link->sendAppContext());
}

TEST_F(KVWatchLinkTest, MessagesApplyInArrivalOrderAndWhatCannotBeAppliedResends) {
    pairInReach();
    makeLink();
    ASSERT_TRUE(link->sendAppContext());
    host.top.exLogScreen = host.top.loggedDay = true;
    host.top.sets = {2, 2};
    host.top.performed = {false, false};
    fnd::LogCapture log;
    EXPECT_TRUE(watch.send({{"msg", "mvselect"}, {"i", 1}}));
    // The true asks for an answer, and this is the one message here that gets a reply, an empty
    // object.
    EXPECT_TRUE(watch.send({{"msg", "hr"}, {"d", "1000\t72"}}, true));
    EXPECT_TRUE(watch.send({{"msg", "dance"}}));
    EXPECT_TRUE(watch.send({{"msg", "mvselect"}, {"i", 0}}));  // the move shown: nothing
    EXPECT_TRUE(host.applied.empty());                         // nothing before the main loop runs
    settle();
    EXPECT_EQ(host.applied, (std::vector<std::string>{"mvselect 3", "hr 8"}));
    ASSERT_EQ(watch.replies().size(), 1u);
    EXPECT_EQ(watch.replies()[0], json::object());
    EXPECT_TRUE(log.contains(KVWatchLink::kResendLog));
    ASSERT_EQ(watch.contexts().size(), 2u);
    EXPECT_EQ(watch.contexts()[1]["resend"], 1);
}

TEST_F(KVWatchLinkTest, ActivationAfterABuildWhileDownSendsTheContextShortlyAfter) {
    pairInReach();
    fnd::LogCapture log;
    watch.holdActivation(true);
    link = std::make_unique<KVWatchLink>(watch, host);
    EXPECT_FALSE(link->sendAppContext());  // before activation completed
    watch.holdActivation(false);
    // Settling does not move the clock, so the delayed send stays pending until the loop advances
    // by 0.1 seconds.
    settle();
    EXPECT_TRUE(watch.contexts().empty());
    loop.advance(0.1);
    EXPECT_EQ(contextIds(), std::vector<long long>{1});
    EXPECT_TRUE(log.contains("Resending aw session on activation"));
}

TEST_F(KVWatchLinkTest, HeartRateStartIsNotedEvenWhenTheWatchIsOutOfReach) {
    watch.setPaired(true);
    makeLink();
    loop.advance(5);
    link->sendMsg({{"msg", "hrstart"}});
    // The clock began at 1000 and moved on by 5. The message itself is dropped and not kept for
    // later, which is why hrstop is the single message found once the watch is in reach.
    EXPECT_EQ(link->hrLastStart(), 1005);
    EXPECT_TRUE(watch.messages().empty());
    watch.setReachable(true);
    link->sendMsg({{"msg", "hrstop"}});
    ASSERT_EQ(watch.messages().size(), 1u);
    EXPECT_EQ(watch.messages()[0]["msg"], "hrstop");
}
